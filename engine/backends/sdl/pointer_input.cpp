#include "engine/backends/sdl/pointer_input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/widgets.hpp"

namespace engine::sdl {

void PointerInput::press(float x, float y, double seconds) {
    m_target = {};
    if (m_list.isOpen()) {
        m_mode = Mode::List;
        m_list.press(x, y, seconds);
        return;
    }
    PointerTarget t = pointerTargetAt(m_engine, x, y);
    m_targetKind = t.kind;
    if (t.object) m_target = t.object->ref();
    switch (t.kind) {
        case PointerTarget::Kind::Button:
        case PointerTarget::Kind::Advertisement:
            m_mode = Mode::Tap;
            break;
        case PointerTarget::Kind::Dropdown:
            m_mode = Mode::DropdownTap;
            break;
        case PointerTarget::Kind::Slider:
            m_mode = Mode::Slider;
            slideTo(x);
            break;
        case PointerTarget::Kind::None:
            m_mode = Mode::Idle;
            break;
    }
}

void PointerInput::move(float x, float y, double seconds) {
    if (m_mode == Mode::List) m_list.move(x, y, seconds);
    if (m_mode == Mode::Slider) slideTo(x);
}

bool PointerInput::sameTarget(float x, float y) const {
    const PointerTarget now = pointerTargetAt(m_engine, x, y);
    if (now.kind != m_targetKind) return false;
    // A full-screen advertisement is no object: pressed and released on it is a tap on it.
    if (m_targetKind == PointerTarget::Kind::Advertisement) return true;
    GameObject* target = m_target.get();
    return target && now.object == target;
}

void PointerInput::release(float x, float y, double seconds) {
    Mode mode = std::exchange(m_mode, Mode::Idle);
    switch (mode) {
        case Mode::List: {
            Ref<Dropdown> owner =
                m_list.dropdown() ? m_list.dropdown()->ref<Dropdown>() : Ref<Dropdown>{};
            auto outcome = m_list.release(x, y, seconds);
            Dropdown* d = owner.get();
            if (outcome.kind == DropdownList::Outcome::Kind::Chosen && d) {
                m_engine.runPendingStarts();
                d->setValue(outcome.index);
                if (m_recorder) m_recorder->choose(d->gameObject().name(), outcome.index);
            }
            break;
        }
        case Mode::Tap: {
            // The recorded point is the tapped point, so a replay hits the same button.
            double rx = recordedCoordinate(x), ry = recordedCoordinate(y);
            auto fx = static_cast<float>(rx), fy = static_cast<float>(ry);
            if (sameTarget(fx, fy)) {
                if (m_recorder) m_recorder->tap(rx, ry);
                m_engine.tap(fx, fy);
            }
            m_target = {};
            break;
        }
        case Mode::DropdownTap:
            if (sameTarget(x, y)) {
                GameObject* o = m_target.get();
                auto* d = o->getComponent<Dropdown>();
                if (d && !d->options().empty()) m_list.open(*d, m_engine.canvasRect(*o));
            }
            m_target = {};
            break;
        case Mode::Slider:
            slideTo(x);
            m_target = {};
            break;
        case Mode::Idle:
            break;
    }
}

void PointerInput::cancel() {
    if (m_mode == Mode::List) m_list.close();
    m_mode = Mode::Idle;
    m_targetKind = PointerTarget::Kind::None;
    m_target = {};
}

void PointerInput::slideTo(float x) {
    GameObject* o = m_target.get();
    Slider* s = o ? o->getComponent<Slider>() : nullptr;
    if (!s) return;
    RectF r = m_engine.canvasRect(*o);
    float t = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.f, 1.f) : 0.f;
    // Rounded as the recording writes it, so a replay sets the same value.
    double value = std::round((s->minValue + (s->maxValue - s->minValue) * t) * 10000.0) / 10000.0;
    m_engine.runPendingStarts();
    float before = s->value();
    s->setValue(static_cast<float>(value));
    if (m_recorder && s->value() != before) m_recorder->slide(o->name(), value);
}

}  // namespace engine::sdl
