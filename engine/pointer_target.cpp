/*
 * Turns canvas points into the objects a finger reaches, and finger events into taps, slider drags
 * and drop-down choices. One hit test, pointerHitAt, stands behind the target query, the
 * reachability message and the pointer path, so they agree on what is on top. PointerPath keeps
 * one gesture's state: press fixes the finger, mode and target, move and release act on those, and
 * release or cancel clears them.
 */
#include "engine/pointer_target.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/widgets.hpp"

namespace engine {

namespace {
// Lists each parent before its children, in drawing order. A dead or inactive object drops its
// whole subtree, so checking activeSelf() at each level is enough.
void flatten(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.alive() || !o.activeSelf()) return;
    out.push_back(&o);
    for (const GameObject* child : o.children())
        flatten(*child, out);
}

template <class T>
const T* enabledComponent(const GameObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->alive() && c->enabled() ? c : nullptr;
}

constexpr RectF kCanvas{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight};

std::string describePoint(PointF p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}
}  // namespace

PointerHit pointerHitAt(const Engine& engine, float x, float y) {
    if (engine.pointerCaptured()) return {{PointerTarget::Kind::Overlay, nullptr}, nullptr};
    if (!kCanvas.contains(x, y)) return {};
    std::vector<const GameObject*> order;
    // Starts from the roots only, because flatten reaches the children itself; starting from every
    // object would list children repeatedly and out of order.
    for (const auto& o : engine.objects())
        if (!o->parent()) flatten(*o, order);
    // Drawn last is on top, so it is asked first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const GameObject& o = **it;
        const auto* slider = enabledComponent<Slider>(o);
        const auto* dropdown = enabledComponent<Dropdown>(o);
        const auto* button = enabledComponent<Button>(o);
        const auto* image = o.getComponent<Image>();
        bool shields = image && image->raycastTarget;
        if (!slider && !dropdown && !button && !shields) continue;
        if (!engine.canvasRect(o).contains(x, y)) continue;
        auto* object = const_cast<GameObject*>(&o);
        // An object carrying several of these components counts as the first in this order:
        // slider, drop-down, button.
        if (slider) return {{PointerTarget::Kind::Slider, object}, object};
        if (dropdown) return {{PointerTarget::Kind::Dropdown, object}, object};
        if (button && button->interactable) return {{PointerTarget::Kind::Button, object}, object};
        // A button that is not interactable, or a picture that takes the pointer, ends the search:
        // no target, but the object is reported as what lies on top.
        return {{}, object};
    }
    return {};
}

PointerTarget pointerTargetAt(const Engine& engine, float x, float y) {
    return pointerHitAt(engine, x, y).target;
}

std::optional<PointF> visibleCentre(const Engine& engine, const GameObject& object) {
    if (!object.alive() || !object.activeInHierarchy()) return std::nullopt;
    // Only the part on the canvas counts. A rect starting at x = -40 with width 100 shows from 0
    // to 60, so the press goes to x = 30 and not to the full rect's centre at 10.
    RectF shown = engine.canvasRect(object).intersection(kCanvas);
    if (shown.w <= 0 || shown.h <= 0) return std::nullopt;
    return PointF{shown.x + shown.w / 2, shown.y + shown.h / 2};
}

std::string whyUnreachable(const Engine& engine, const GameObject& object) {
    const std::string name = "\"" + object.name() + "\"";
    if (!object.alive()) return name + " is gone";
    if (!object.activeInHierarchy()) return name + " is hidden";
    auto centre = visibleCentre(engine, object);
    if (!centre) return name + " lies wholly outside the canvas";
    PointerHit hit = pointerHitAt(engine, centre->x, centre->y);
    if (hit.target.object == &object) return {};
    const std::string at = " at " + describePoint(*centre);
    if (hit.target.kind == PointerTarget::Kind::Overlay)
        return name + at + " is covered by an overlay that takes every press";
    if (hit.top) return name + at + " is covered by \"" + hit.top->name() + "\"";
    return name + at + " takes no press (no enabled button, slider or drop-down)";
}

// --- the pointer path ---

void PointerPath::press(float x, float y, int finger, double seconds) {
    if (m_finger) return;  // another finger plays
    // Comes before the hit test, so the target is chosen from the scene as these starts leave it.
    m_engine.runPendingStarts();
    m_finger = finger;
    m_mode = Mode::None;
    m_target = {};
    // Remembered for the whole gesture, so later moves and the release go to the overlay that got
    // the press.
    m_overlay = m_engine.capturingOverlay();
    if (m_overlay) {
        m_mode = Mode::Overlay;
        m_overlay->press(x, y, seconds);
        return;
    }
    PointerTarget t = pointerTargetAt(m_engine, x, y);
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
            // The slider jumps to the finger at once, without waiting for a move.
            slideTo(x);
            break;
        case PointerTarget::Kind::Overlay:
        case PointerTarget::Kind::None:
            break;
    }
}

// Buttons and drop-downs ignore moves, so a finger may slide off and come back and still tap; only
// the release point is checked.
void PointerPath::move(float x, float y, int finger, double seconds) {
    if (!m_finger || *m_finger != finger) return;
    if (m_mode == Mode::Overlay && m_overlay) m_overlay->move(x, y, seconds);
    if (m_mode == Mode::Slider) slideTo(x);
}

bool PointerPath::stillOnTarget(float x, float y) const {
    GameObject* target = m_target.get();
    // Repeats the full hit test, so the tap also fails when something has come to lie on top, or
    // an overlay has begun capturing, since the press.
    return target && pointerTargetAt(m_engine, x, y).object == target;
}

bool PointerPath::release(float x, float y, int finger, double seconds) {
    if (!m_finger || *m_finger != finger) return false;
    m_finger.reset();
    // The gesture moves into locals before any callback runs, so a callback that calls back into
    // this path finds it idle.
    Mode mode = std::exchange(m_mode, Mode::None);
    Overlay* overlay = std::exchange(m_overlay, nullptr);
    Ref<GameObject> target = std::exchange(m_target, {});
    m_engine.runPendingStarts();
    switch (mode) {
        case Mode::Overlay:
            return overlay && overlay->release(x, y, seconds);
        case Mode::Button: {
            // stillOnTarget reads m_target, so it is put back for the check and emptied again
            // before the click runs.
            m_target = target;
            bool same = stillOnTarget(x, y);
            m_target = {};
            GameObject* o = target.get();
            auto* button = o ? o->getComponent<Button>() : nullptr;
            if (!same || !button) return false;
            // The observer hears of the tap before the click takes effect, and hears of it
            // whatever click returns.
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
            // The end of a drag is not a tap, even when it changed the value.
            return false;
        case Mode::None:
            return false;
    }
    return false;
}

// No button or drop-down acts, but a slider keeps the value it was last dragged to.
void PointerPath::cancel() {
    if (m_mode == Mode::Overlay && m_overlay) m_overlay->cancel();
    m_finger.reset();
    m_mode = Mode::None;
    m_overlay = nullptr;
    m_target = {};
}

void PointerPath::forget(const Overlay& overlay) {
    if (m_overlay != &overlay) return;
    // m_finger stays set, so other fingers are still ignored until this one lifts; its release
    // then finds Mode::None and returns false.
    m_overlay = nullptr;
    m_mode = Mode::None;
}

void PointerPath::slideTo(float x) {
    GameObject* o = m_target.get();
    Slider* s = o ? o->getComponent<Slider>() : nullptr;
    if (!s || !o->activeInHierarchy()) return;
    RectF r = m_engine.canvasRect(*o);
    // With the rect at x = 100, width 200 and a range of 0 to 10, a finger at 150 gives t = 0.25
    // and the value 2.5. Beyond either end the value stops at that limit; a rect without width
    // gives the minimum.
    float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.f, 1.f) : 0.f;
    // Rounded as a recording writes it, so a replay sets the same value.
    double value = std::round((s->minValue + (s->maxValue - s->minValue) * t) * 10000.0) / 10000.0;
    float before = s->value();
    s->setValue(static_cast<float>(value));
    // Compares what the slider holds after setValue, so a move that leaves it unchanged is not
    // reported.
    if (m_observer.slid && s->value() != before) m_observer.slid(*o, value);
}

}  // namespace engine
