#include "engine/pointer_target.hpp"

#include <vector>

#include "engine/ads/ad_services.hpp"
#include "engine/widgets.hpp"

namespace engine {

namespace {
void flatten(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.alive() || !o.activeSelf()) return;
    out.push_back(&o);
    for (const GameObject* child : o.children())
        flatten(*child, out);
}

template <class T>
const T* enabledComponent(const GameObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}
}  // namespace

PointerTarget pointerTargetAt(const Engine& engine, float x, float y) {
    if (engine.ads().house().fullScreenShowing())
        return {PointerTarget::Kind::Advertisement, nullptr};
    std::vector<const GameObject*> order;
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
        if (slider) return {PointerTarget::Kind::Slider, object};
        if (dropdown) return {PointerTarget::Kind::Dropdown, object};
        if (button && button->interactable) return {PointerTarget::Kind::Button, object};
        return {};
    }
    return {};
}

}  // namespace engine
