#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/overlay.hpp"

namespace engine {

class Dropdown;
class Slider;

// What a finger or the mouse lands on: the topmost shown object that takes the pointer, in
// drawing order read backwards, on the visible canvas only (the bars beside it and whatever of
// the scene lies off it reach nothing). A tap-taking picture (a cover, a window's panel) takes
// the press and so shields what lies behind it. While an overlay captures the pointer it takes
// every press: the target is then the overlay, and no object.
struct PointerTarget {
    enum class Kind { None, Button, Dropdown, Slider, Overlay };
    Kind kind = Kind::None;
    GameObject* object = nullptr;
    friend bool operator==(const PointerTarget&, const PointerTarget&) = default;
};

// The target, and the topmost object that took the press (the target itself, or the picture
// or disabled button that shielded what lies behind; none when the press fell through).
struct PointerHit {
    PointerTarget target;
    const GameObject* top = nullptr;
};

// What a press at this canvas point reaches.
PointerHit pointerHitAt(const Engine& engine, float canvasX, float canvasY);
PointerTarget pointerTargetAt(const Engine& engine, float canvasX, float canvasY);

// Where a finger presses to reach the object: the centre of its part on the canvas (of the
// upright rect that holds it, when it is turned), or, when something on top covers that centre,
// the nearest point of that part where the object still shows (the centre again when none
// does). Nothing when it is hidden, has no size or lies wholly off the canvas.
std::optional<PointF> visibleCentre(const Engine& engine, const GameObject& object);

// Where a finger presses to reach the object, and whether it reaches it there: the one answer
// behind every test command that names an object to tap (the headless runner's tap by name,
// the browser page's `object`), so that both tap the same point and refuse for the same reason.
struct FingerReach {
    // Where the finger presses (visibleCentre); nothing when there is no such point.
    std::optional<PointF> at;
    // Why a finger there does not reach the object, naming the object and what lies on top;
    // empty when it does.
    std::string why;
    bool reaches() const { return at && why.empty(); }
};
FingerReach fingerReach(const Engine& engine, const GameObject& object);

// fingerReach's reason alone: empty when a finger reaches the object.
std::string whyUnreachable(const Engine& engine, const GameObject& object);

// What the pointer did, for a recording of the play.
struct PointerObserver {
    std::function<void(float x, float y)> tapped;  // a tap reached a button
    std::function<void(const GameObject& slider, double value)> slid;
};

// The engine's one pointer path: presses, moves and releases in canvas coordinates become
// taps, drags of sliders and the opening of drop-downs. A tap is a press and a release on the
// same target; a press that slides off its target and lifts elsewhere does nothing. One finger
// plays at a time: while it is down, other fingers are ignored.
class PointerPath final {
  public:
    // How a backend shows a tapped drop-down's options (a list of its own); the backend then
    // sets the chosen value. `anchor` is the drop-down's rect on the canvas.
    using Chooser = std::function<void(Dropdown& dropdown, const RectF& anchor)>;

    explicit PointerPath(Engine& engine) : m_engine(engine) {}

    void press(float x, float y, int finger, double seconds);
    void move(float x, float y, int finger, double seconds);
    // True when the release made a tap that reached something.
    bool release(float x, float y, int finger, double seconds);
    // The pointer went away without a release (focus lost, touch taken over): nothing acts.
    void cancel();
    bool pressed() const { return m_finger.has_value(); }
    // The layer goes away: a press that began on it ends without acting.
    void forget(const Overlay& overlay);

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    void setObserver(PointerObserver observer) { m_observer = std::move(observer); }

  private:
    enum class Mode { None, Button, Dropdown, Slider, Overlay };
    void slideTo(float x);
    bool stillOnTarget(float x, float y) const;

    Engine& m_engine;
    std::optional<int> m_finger;
    Mode m_mode = Mode::None;
    Ref<GameObject> m_target;
    Overlay* m_overlay = nullptr;
    Chooser m_chooser;
    PointerObserver m_observer;
};

}  // namespace engine
