/*
 * Setters here tell the engine what they change: setActive() calls objectsChanged(), while changes
 * to a transform or a component's enabled flag call noteDrawnChange(). setActive() and
 * setLocalPosition() also emit trace lines when tracing is on. Parent links are walked upwards for
 * the root and the effective active state.
 */
#include "engine/core/object.hpp"

#include "engine/drawing/draw.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/registry.hpp"

namespace engine {

const std::string& Component::className() const {
    return m_class->name;
}

GameObject::GameObject(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)) {}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to answer false, even while the object's own flag stays
    // true.
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_active) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    m_engine->objectsChanged();
    auto& trace = m_engine->trace();
    if (trace.enabled()) trace.emit("active", {{"object", m_name}, {"v", active}});
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    noteDrawnChange();
}

RectTransform& GameObject::transformForEdit() {
    // The mark is made before the caller writes, so a later write through a kept reference makes
    // none.
    noteDrawnChange();
    return m_transform;
}

void GameObject::setLocalPositionQuiet(const Vec3& position) {
    if (m_transform.localPosition == position) return;
    m_transform.localPosition = position;
    noteDrawnChange();
}

void GameObject::setRotation(float degrees) {
    if (m_transform.rotation == degrees) return;
    m_transform.rotation = degrees;
    noteDrawnChange();
}

void GameObject::setLocalPosition(const Vec3& position) {
    // An unchanged position skips only the mark; unlike the quiet setter, this one still traces
    // the call.
    if (!(m_transform.localPosition == position)) noteDrawnChange();
    m_transform.localPosition = position;
    auto& trace = m_engine->trace();
    if (trace.enabled())
        trace.emit("move",
                   {{"object", m_name}, {"x", position.x}, {"y", position.y}, {"z", position.z}});
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return *o;
}

Component* GameObject::getComponent(const std::string& className) const {
    // Destroyed components can still sit in the list. The name must match exactly, so a base class
    // name finds nothing here, unlike in the template version.
    for (auto& c : m_components)
        if (c->alive() && c->className() == className) return c.get();
    return nullptr;
}

}  // namespace engine
