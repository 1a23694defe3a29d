#pragma once
#include <optional>

#include "engine/core/math.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/world/engine.hpp"

namespace engine {

// A focus that keys move between the controls a finger could tap now (those of the frontmost
// window or view: a covered control is not among them), so the game can be played without a
// pointer. The backend turns its keys into next/previous and press; a press becomes a tap at
// the focused control's middle through the backend's own pointer path, so it reaches only what
// a finger there would reach. While a layer takes every press (a full-screen advertisement,
// say), the control that layer names alone holds the focus.
class KeyboardFocus final {
  public:
    struct Point {
        float x, y;
    };
    // The keys every backend turns its own into: Tab and Shift-Tab, the four arrows, and Enter
    // or Space.
    enum class Key { Next, Previous, Left, Right, Up, Down, Press };
    // What a key does: Tab, Shift-Tab, Up and Down move the focus; Left and Right move a
    // focused slider's value a tenth of its range (and the focus otherwise); a press answers
    // where the backend taps, through its own pointer path. The back key is not among them:
    // each backend hands it to the engine, after closing a list of its own.
    std::optional<Point> key(Engine& engine, Key key);
    // Moves to the next (+1) or previous (-1) control in reading order, wrapping around; from
    // nothing (or a control no longer there) to the first or the last.
    void step(const Engine& engine, int direction);
    // Where a press of the focused control lands on the canvas; nothing when none is focused.
    // The first press with nothing focused focuses the first control instead.
    std::optional<Point> pressPoint(const Engine& engine);
    // The focused control, if it can still be tapped.
    const GameObject* focused(const Engine& engine) const;
    // Draws the ring around the focused control (canvas items, after the engine's own).
    void appendDraw(const Engine& engine, DrawList& list) const;
    // Keys were used: from now on the ring shows.
    bool visible() const { return m_visible; }

  private:
    const GameObject* m_focused = nullptr;
    bool m_onLayerControl = false;
    bool m_visible = false;
};

}  // namespace engine
