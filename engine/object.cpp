/*
 * Answers questions about a scene object by walking its parent links or its components, and tells
 * the engine's trace of changes to it. Each setter stores the new value first, so whatever reacts
 * to the change already sees it.
 */
#include "engine/object.hpp"

#include "engine/engine.hpp"
#include "engine/registry.hpp"

namespace engine {

const std::string& Component::className() const {
    return m_class->name;
}

GameObject::GameObject(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)) {}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_active) return false;
    return true;
}

void GameObject::setActive(bool active) {
    // Setting the same value again stops here, so neither objectsChanged() nor the trace hears of
    // it.
    if (m_active == active) return;
    m_active = active;
    m_engine->objectsChanged();
    auto& trace = m_engine->trace();
    if (trace.enabled()) trace.emit("active", {{"object", m_name}, {"v", active}});
}

void GameObject::setLocalPosition(const Vec3& position) {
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
    // A dead component is passed over, so a living one of the same class later in the list is
    // still found.
    for (auto& c : m_components)
        if (c->alive() && c->className() == className) return c.get();
    return nullptr;
}

}  // namespace engine
