#include "engine/input/spoken_text.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"

namespace engine {

namespace {

bool isWithin(const GameObject* inner, const GameObject* outer) {
    for (const GameObject* o = inner; o; o = o->parent())
        if (o == outer) return true;
    return false;
}

// A picture a reader's eye does not pass: one drawn at least half opaque.
bool opaque(const GameObject& o) {
    const auto* image = o.getComponent<Image>();
    return image && image->enabled() && image->color->a >= 0.5f;
}

const Text* shownText(const GameObject& o) {
    const auto* text = o.getComponent<Text>();
    if (!text || !text->alive() || !text->enabled() || text->color->a < 0.1f) return nullptr;
    if (text->text->empty()) return nullptr;
    return text;
}

// Whether the text's middle shows: on the canvas, and with nothing of another window or view
// over it.
bool inSight(const Engine& engine, const GameObject& o) {
    const RectF r = engine.canvasRect(o);
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    if (!RectF{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight}.contains(cx, cy)) return false;
    const GameObject* top = pointerHitAt(engine, cx, cy).top;
    return !top || isWithin(&o, top) || isWithin(top, &o) || !opaque(*top);
}

struct Line {
    RectF rect;
    std::string text;
};

void sortForReading(std::vector<Line>& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        const float ay = a.rect.y + a.rect.h / 2, by = b.rect.y + b.rect.h / 2;
        if (std::abs(ay - by) > 40) return ay < by;
        return a.rect.x < b.rect.x;
    });
}

std::string firstText(const GameObject& o) {
    if (!o.activeInHierarchy()) return {};
    if (const Text* t = shownText(o)) return t->text;
    for (const GameObject* child : o.children())
        if (auto found = firstText(*child); !found.empty()) return found;
    return {};
}

}  // namespace

std::string SpokenText::nameOf(const Engine&, const GameObject& control) {
    if (const auto* slider = control.getComponent<Slider>()) {
        const float span = slider->maxValue.get() - slider->minValue.get();
        const float t = span > 0 ? (slider->value() - slider->minValue.get()) / span : 0;
        return std::to_string(static_cast<int>(std::lround(t * 100))) + " %";
    }
    if (const auto* dropdown = control.getComponent<Dropdown>()) {
        if (const Text* caption = dropdown->captionText.get()) return caption->text;
    }
    return firstText(control);
}

std::optional<std::string> SpokenText::update(const Engine& engine, const GameObject* focused) {
    // A layer that takes every press (a full-screen advertisement) hides the game: what shows
    // again afterwards is told then.
    if (engine.pointerCaptured()) return std::nullopt;
    std::set<std::pair<const GameObject*, std::string>> now;
    std::vector<Line> fresh;
    for (const auto& o : engine.objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        const Text* text = shownText(*o);
        if (!text || !inSight(engine, *o)) continue;
        auto key = std::make_pair(static_cast<const GameObject*>(o.get()), text->text.get());
        if (!m_inSight.count(key)) fresh.push_back({engine.canvasRect(*o), text->text});
        now.insert(std::move(key));
    }
    m_inSight = std::move(now);
    sortForReading(fresh);
    std::string out;
    for (const auto& line : fresh)
        out += (out.empty() ? "" : "\n") + line.text;
    // The focused control's name, when the focus came to it or its name changed (a slider
    // moved by the keys), unless it was just told as a text that came into sight.
    const std::string name = focused ? nameOf(engine, *focused) : std::string();
    if (focused && (focused != m_focused || name != m_focusedName) && !name.empty()) {
        const bool told =
            std::any_of(fresh.begin(), fresh.end(), [&](const Line& l) { return l.text == name; });
        if (!told) out += (out.empty() ? "" : "\n") + name;
    }
    m_focused = focused;
    m_focusedName = name;
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace engine
