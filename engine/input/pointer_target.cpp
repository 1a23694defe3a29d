/*
 * Finds what a press at a canvas point reaches and carries one finger's gesture from press to
 * release. A single front-to-back search of the object tree serves both halves: the reach queries
 * use it to explain why an object can or cannot be pressed, and the pointer path uses it to pick a
 * target on press and check it on release. In between, the path holds the finger, a mode and
 * either a target or an overlay. Press sets these, move reads them, and release or cancel clears
 * them.
 */
#include "engine/input/pointer_target.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/world/widgets.hpp"

namespace engine {

namespace {
constexpr RectF kCanvas{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight};

// Whole canvas units for messages; lround takes halves away from zero, so 12.5 reads as 13.
std::string describePoint(PointF p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}
}  // namespace

namespace {
// What one object makes of a press inside its rect: a target, a shield, or nothing (the
// press goes on to what lies below).
std::optional<PointerHit> hitOn(const GameObject& o) {
    const Slider* slider = nullptr;
    const Dropdown* dropdown = nullptr;
    const Button* button = nullptr;
    // Set by an image that takes raycasts: it has no action of its own, yet it stops the press
    // from reaching what lies below.
    bool shields = false;
    for (const auto& c : o.components()) {
        // Dead components can still be in the list, so they are skipped before the casts.
        if (!c->alive()) continue;
        const Component* p = c.get();
        if (auto* s = dynamic_cast<const Slider*>(p))
            slider = s->enabled() ? s : slider;
        else if (auto* d = dynamic_cast<const Dropdown*>(p))
            dropdown = d->enabled() ? d : dropdown;
        else if (auto* b = dynamic_cast<const Button*>(p))
            button = b->enabled() ? b : button;
        else if (auto* image = dynamic_cast<const Image*>(p))
            shields = shields || image->raycastTarget;
    }
    if (!slider && !dropdown && !button && !shields) return std::nullopt;
    auto* object = const_cast<GameObject*>(&o);
    // One object may carry several controls; a slider wins over a drop-down, and a drop-down over
    // a button, whatever their order among the components.
    if (slider) return PointerHit{{PointerTarget::Kind::Slider, object}, object};
    if (dropdown) return PointerHit{{PointerTarget::Kind::Dropdown, object}, object};
    if (button && button->interactable)
        return PointerHit{{PointerTarget::Kind::Button, object}, object};
    // A shield, or an enabled button that is not interactable: the target stays empty but the top
    // object is named, so the search ends here and nothing underneath gets the press.
    return PointerHit{{}, object};
}

// Topmost first: the children of an object are drawn after it, the later ones over the
// earlier. Each object is placed as it is drawn (CanvasTransform), turn included.
std::optional<PointerHit> hitBelow(const GameObject& o, float x, float y,
                                   const CanvasTransform& parent) {
    // Returning here drops the whole subtree, so children of an inactive object are never asked.
    if (!o.alive() || !o.activeSelf()) return std::nullopt;
    const auto& t = o.transform();
    const CanvasTransform placed = parent.child(t);
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto hit = hitBelow(**it, x, y, placed)) return hit;
    // Tested only after the children, because a child may stick out of its parent's rect and must
    // still be found there.
    if (!placed.contains(t, x, y)) return std::nullopt;
    return hitOn(o);
}
}  // namespace

PointerHit pointerHitAt(const Engine& engine, float x, float y) {
    // The target object stays null here, so comparing it with any real object fails while an
    // overlay captures the pointer.
    if (engine.pointerCaptured()) return {{PointerTarget::Kind::Overlay, nullptr}, nullptr};
    if (!kCanvas.contains(x, y)) return {};
    const auto& objects = engine.objects();
    // Drawn last is on top, so it is asked first.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        // Children are reached through their root; asking them here as well would break the
        // drawing order.
        if ((*it)->parent()) continue;
        if (auto hit = hitBelow(**it, x, y, Engine::canvasRoot())) return *hit;
    }
    return {};
}

PointerTarget pointerTargetAt(const Engine& engine, float x, float y) {
    return pointerHitAt(engine, x, y).target;
}

// Empty only when the object is inactive, dead or wholly off the canvas. A returned point is not
// proof of reach: callers must test it again, as fingerReach does.
std::optional<PointF> visibleCentre(const Engine& engine, const GameObject& object) {
    if (!object.alive() || !object.activeInHierarchy()) return std::nullopt;
    // Clipped first, so the middle is that of the part on the canvas: a control spanning x from
    // -40 to 60 is pressed at 30, not 10.
    RectF shown = engine.canvasTransform(object).bounds(object.transform()).intersection(kCanvas);
    if (shown.w <= 0 || shown.h <= 0) return std::nullopt;
    const PointF centre{shown.x + shown.w / 2, shown.y + shown.h / 2};
    if (pointerHitAt(engine, centre.x, centre.y).target.object == &object) return centre;
    // Something on top covers the middle (an arrow over a tall spot): a finger presses the
    // object where it still shows, the nearest such point to the middle on an even grid.
    constexpr int kGrid = 9;
    // Points sit at the middles of 9 by 9 cells: across a width of 90 from 0 they fall at 5, 15
    // and so on to 85.
    std::vector<PointF> points;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            points.push_back({shown.x + shown.w * (static_cast<float>(i) + 0.5f) / kGrid,
                              shown.y + shown.h * (static_cast<float>(j) + 0.5f) / kGrid});
    // Squared distances order the same as real ones; the stable sort leaves ties in build order,
    // leftmost column first, then topmost.
    std::stable_sort(points.begin(), points.end(), [&](PointF a, PointF b) {
        auto d = [&](PointF p) {
            return (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
        };
        return d(a) < d(b);
    });
    for (PointF p : points)
        if (pointerHitAt(engine, p.x, p.y).target.object == &object) return p;
    // No grid point reached the object, so the middle is handed back for the caller to find out
    // what takes the press there.
    return centre;
}

// The reason is empty exactly when the point reaches the object; a point may come with a reason
// when something else takes the press.
FingerReach fingerReach(const Engine& engine, const GameObject& object) {
    const std::string name = "\"" + object.name() + "\"";
    if (!object.alive()) return {std::nullopt, name + " is gone"};
    if (!object.activeInHierarchy()) return {std::nullopt, name + " is hidden"};
    const auto centre = visibleCentre(engine, object);
    if (!centre) return {std::nullopt, name + " lies wholly outside the canvas"};
    const PointerHit hit = pointerHitAt(engine, centre->x, centre->y);
    if (hit.target.object == &object) return {centre, {}};
    const std::string at = " at " + describePoint(*centre);
    if (hit.target.kind == PointerTarget::Kind::Overlay)
        return {centre, name + at + " is covered by an overlay that takes every press"};
    if (hit.top) return {centre, name + at + " is covered by \"" + hit.top->name() + "\""};
    return {centre, name + at + " takes no press (no enabled button, slider or drop-down)"};
}

std::string whyUnreachable(const Engine& engine, const GameObject& object) {
    return fingerReach(engine, object).why;
}

// --- the pointer path ---

void PointerPath::press(float x, float y, int finger, double seconds) {
    if (m_finger) return;  // another finger plays
    // Runs before the search, so objects whose start is still pending are set up when the press
    // looks for its target.
    m_engine.runPendingStarts();
    m_finger = finger;
    m_mode = Mode::None;
    m_target = {};
    m_overlay = m_engine.capturingOverlay();
    if (m_overlay) {
        m_mode = Mode::Overlay;
        m_overlay->press(x, y, seconds);
        return;
    }
    PointerTarget t = pointerTargetAt(m_engine, x, y);
    // Kept as a reference that is looked up again on each use, since the object may be gone by the
    // time the finger moves or lifts.
    if (t.object) m_target = t.object->ref();
    switch (t.kind) {
        case PointerTarget::Kind::Button:
            m_mode = Mode::Button;
            break;
        case PointerTarget::Kind::Dropdown:
            m_mode = Mode::Dropdown;
            break;
        case PointerTarget::Kind::Slider:
            m_mode = Mode::Slider;
            slideTo(x);
            break;
        case PointerTarget::Kind::Overlay:
        case PointerTarget::Kind::None:
            break;
    }
}

// Buttons and drop-downs ignore movement, so a finger may wander off and come back; only the point
// of release counts for them.
void PointerPath::move(float x, float y, int finger, double seconds) {
    if (!m_finger || *m_finger != finger) return;
    if (m_mode == Mode::Overlay && m_overlay) m_overlay->move(x, y, seconds);
    if (m_mode == Mode::Slider) slideTo(x);
}

// Searches afresh, so a control that was covered, hidden or moved since the press no longer
// matches.
bool PointerPath::stillOnTarget(float x, float y) const {
    GameObject* target = m_target.get();
    return target && pointerTargetAt(m_engine, x, y).object == target;
}

bool PointerPath::release(float x, float y, int finger, double seconds) {
    if (!m_finger || *m_finger != finger) return false;
    m_finger.reset();
    // State is emptied before any callback runs, so a click that leads to a new press or a cancel
    // finds the path idle.
    Mode mode = std::exchange(m_mode, Mode::None);
    Overlay* overlay = std::exchange(m_overlay, nullptr);
    Ref<GameObject> target = std::exchange(m_target, {});
    m_engine.runPendingStarts();
    switch (mode) {
        case Mode::Overlay:
            return overlay && overlay->release(x, y, seconds);
        case Mode::Button: {
            // Put back just for the check, which reads the member rather than the local copy.
            m_target = target;
            bool same = stillOnTarget(x, y);
            m_target = {};
            GameObject* o = target.get();
            auto* button = o ? o->getComponent<Button>() : nullptr;
            if (!same || !button) return false;
            // Told before the click, whose handler may change the scene.
            if (m_observer.tapped) m_observer.tapped(x, y);
            return m_engine.click(*button);
        }
        case Mode::Dropdown: {
            m_target = target;
            bool same = stillOnTarget(x, y);
            m_target = {};
            GameObject* o = target.get();
            auto* dropdown = o ? o->getComponent<Dropdown>() : nullptr;
            if (!same || !dropdown || dropdown->options().empty() || !m_chooser) return false;
            m_chooser(*dropdown, m_engine.canvasRect(*o));
            return true;
        }
        case Mode::Slider:
            m_target = target;
            slideTo(x);
            m_target = {};
            // The value is already set; false only says that no click or chooser came of the
            // release.
            return false;
        case Mode::None:
            return false;
    }
    return false;
}

// Ends the gesture without a click; a slider keeps the value it was dragged to.
void PointerPath::cancel() {
    if (m_mode == Mode::Overlay && m_overlay) m_overlay->cancel();
    m_finger.reset();
    m_mode = Mode::None;
    m_overlay = nullptr;
    m_target = {};
}

// Drops the pointer to an overlay that must not be called again. The finger stays claimed, so
// other fingers are ignored until it lifts, and its release then does nothing.
void PointerPath::forget(const Overlay& overlay) {
    if (m_overlay != &overlay) return;
    m_overlay = nullptr;
    m_mode = Mode::None;
}

// Only x counts and no hit test is made, so a drag goes on when the finger leaves the slider.
void PointerPath::slideTo(float x) {
    GameObject* o = m_target.get();
    Slider* s = o ? o->getComponent<Slider>() : nullptr;
    if (!s || !o->activeInHierarchy()) return;
    RectF r = m_engine.canvasRect(*o);
    // With a rect from x 100, 200 wide, a finger at 150 gives 0.25, which on a range of 0 to 10
    // sets 2.5. Beyond either end it holds at the limit, and a zero width gives the minimum
    // instead of dividing by zero.
    float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.f, 1.f) : 0.f;
    // Rounded as a recording writes it, so a replay sets the same value.
    double value = std::round((s->minValue + (s->maxValue - s->minValue) * t) * 10000.0) / 10000.0;
    // Compared after setting, so the observer hears only of real changes, not of each small
    // movement that leaves the value as it was.
    float before = s->value();
    s->setValue(static_cast<float>(value));
    if (m_observer.slid && s->value() != before) m_observer.slid(*o, value);
}

}  // namespace engine
