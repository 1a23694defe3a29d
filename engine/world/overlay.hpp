#pragma once
#include <optional>

#include "engine/core/math.hpp"
#include "engine/drawing/draw.hpp"

namespace engine {

// A layer above the scene that is no object of it (a full-screen picture of a service, the
// open list of a drop-down): the engine steps it once per frame, draws it after the scene in
// the order the layers were added, and hands it the pointer while it captures the pointer.
// The topmost capturing layer takes every press, whatever lies under it. None of the calls may
// add or remove a layer.
class Overlay {
  public:
    virtual ~Overlay() = default;

    // Whether it takes every press now.
    virtual bool capturesPointer() const { return false; }
    // Called while it captures; a press that began on it ends on it (move, release, cancel),
    // even if it stops capturing meanwhile. `seconds` is the input's time stamp.
    virtual void press(float /*x*/, float /*y*/, double /*seconds*/) {}
    virtual void move(float /*x*/, float /*y*/, double /*seconds*/) {}
    // True when the release acted (a tap reached something of the layer).
    virtual bool release(float /*x*/, float /*y*/, double /*seconds*/) { return false; }
    virtual void cancel() {}
    // While it captures: the canvas rect of the control a keyboard's press acts on (its close
    // button, say), or nothing when the keyboard has nothing to press on it.
    virtual std::optional<RectF> focusRect() const { return std::nullopt; }

    // Once per frame, before the scene's updates.
    virtual void step(double /*dt*/) {}
    // How much game time may pass without a frame before a step or the drawing would change
    // anything: 0, the next frame, unless the layer says otherwise (1e300: until input).
    virtual double stillFor() const { return 0; }
    // After the scene and its immediate-mode pass; screen size in pixels.
    virtual void draw(DrawList& /*list*/, float /*screenWidth*/, float /*screenHeight*/) const {}
};

}  // namespace engine
