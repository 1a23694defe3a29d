#include "engine/input/keyboard_focus.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"

namespace engine {

namespace {

struct Candidate {
    GameObject* object;
    RectF rect;
};

// The controls a tap at their middle would reach now, in reading order (rows top to bottom,
// left to right within a row).
std::vector<Candidate> candidates(const Engine& engine) {
    std::vector<Candidate> out;
    const RectF canvas{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight};
    for (const auto& o : engine.objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        const auto* button = o->getComponent<Button>();
        const bool control = (button && button->enabled() && button->interactable) ||
                             o->getComponent<Dropdown>() || o->getComponent<Slider>();
        if (!control) continue;
        const RectF r = engine.canvasRect(*o);
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        if (!canvas.contains(cx, cy)) continue;
        if (pointerTargetAt(engine, cx, cy).object != o.get()) continue;
        out.push_back({o.get(), r});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        const float ay = a.rect.y + a.rect.h / 2, by = b.rect.y + b.rect.h / 2;
        // Middles within a third of a thumb of each other make one row.
        if (std::abs(ay - by) > 40) return ay < by;
        return a.rect.x < b.rect.x;
    });
    return out;
}

// While a layer takes every press (a full-screen advertisement, say), the keyboard acts on
// that layer's own control, if it names one.
RectF overlayFocus(const Engine& engine) {
    const Overlay* overlay = engine.capturingOverlay();
    auto rect = overlay ? overlay->focusRect() : std::nullopt;
    return rect.value_or(RectF{});
}

}  // namespace

std::optional<KeyboardFocus::Point> KeyboardFocus::key(Engine& engine, Key key) {
    switch (key) {
        case Key::Next:
        case Key::Down:
            step(engine, 1);
            return std::nullopt;
        case Key::Previous:
        case Key::Up:
            step(engine, -1);
            return std::nullopt;
        case Key::Left:
        case Key::Right: {
            const int direction = key == Key::Right ? 1 : -1;
            Slider* slider = nullptr;
            if (focused(engine))
                for (const auto& c : candidates(engine))
                    if (c.object == m_focused) slider = c.object->getComponent<Slider>();
            if (!slider) {
                step(engine, direction);
                return std::nullopt;
            }
            m_visible = true;
            const float span = slider->maxValue.get() - slider->minValue.get();
            // A key press moves the value by whole tenths, so that ten presses go end to end
            // from wherever a finger left it.
            const float steps =
                span > 0 ? (slider->value() - slider->minValue.get()) / span * 10 : 0;
            const float next =
                direction > 0 ? std::floor(steps + 1e-3f) + 1 : std::ceil(steps - 1e-3f) - 1;
            slider->setValue(slider->minValue.get() + span * next / 10);
            return std::nullopt;
        }
        case Key::Press:
            return pressPoint(engine);
    }
    return std::nullopt;
}

void KeyboardFocus::step(const Engine& engine, int direction) {
    m_visible = true;
    if (engine.pointerCaptured()) {
        m_onLayerControl = true;
        return;
    }
    m_onLayerControl = false;
    const auto list = candidates(engine);
    if (list.empty()) {
        m_focused = nullptr;
        return;
    }
    const int n = static_cast<int>(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)].object == m_focused) at = i;
    if (at < 0)
        at = direction >= 0 ? 0 : n - 1;
    else
        at = ((at + direction) % n + n) % n;
    m_focused = list[static_cast<std::size_t>(at)].object;
}

const GameObject* KeyboardFocus::focused(const Engine& engine) const {
    if (!m_focused || engine.pointerCaptured()) return nullptr;
    for (const auto& c : candidates(engine))
        if (c.object == m_focused) return m_focused;
    return nullptr;
}

std::optional<KeyboardFocus::Point> KeyboardFocus::pressPoint(const Engine& engine) {
    m_visible = true;
    if (engine.pointerCaptured()) {
        m_onLayerControl = true;
        const RectF r = overlayFocus(engine);
        if (r.w <= 0 || r.h <= 0) return std::nullopt;
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }
    const GameObject* o = focused(engine);
    if (!o) {
        step(engine, 1);
        return std::nullopt;
    }
    const RectF r = engine.canvasRect(*o);
    return Point{r.x + r.w / 2, r.y + r.h / 2};
}

void KeyboardFocus::appendDraw(const Engine& engine, DrawList& list) const {
    if (!m_visible) return;
    RectF r;
    if (engine.pointerCaptured()) {
        if (!m_onLayerControl) return;
        r = overlayFocus(engine);
        if (r.w <= 0 || r.h <= 0) return;
    } else if (const GameObject* o = focused(engine)) {
        r = engine.canvasRect(*o);
    } else {
        return;
    }
    // A ring just outside the control, thick enough to see on a phone: a dark band with a
    // white line inside it, so that one of the two stands out (3:1 or more) from any window,
    // picture or dimmed layer the control lies on.
    const float k = 8, g = 4;
    // A control at the canvas's edge has its ring moved in over its own edge rather than cut
    // off by the screen's.
    {
        const float left = std::max(r.x, g + k), top = std::max(r.y, g + k);
        const float right = std::min(r.x + r.w, Engine::kCanvasWidth - g - k);
        const float bottom = std::min(r.y + r.h, Engine::kCanvasHeight - g - k);
        if (right > left && bottom > top) r = RectF{left, top, right - left, bottom - top};
    }
    const Color dark{0.02f, 0.16f, 0.4f, 1.f};
    const Color light{1.f, 1.f, 1.f, 1.f};
    auto frame = [&](float out, float width, Color c) {
        const RectF sides[] = {
            {r.x - out, r.y - out, r.w + 2 * out, width},
            {r.x - out, r.y + r.h + out - width, r.w + 2 * out, width},
            {r.x - out, r.y - out + width, width, r.h + 2 * (out - width)},
            {r.x + r.w + out - width, r.y - out + width, width, r.h + 2 * (out - width)}};
        for (const RectF& s : sides) {
            DrawItem item;
            item.kind = DrawItem::Kind::Picture;
            item.rect = s;
            item.color = c;
            list.items.push_back(item);
        }
    };
    frame(g + k, k, dark);
    frame(g, g, light);
}

}  // namespace engine
