#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

// Where an object sits: its centre relative to its parent's centre, in the parent's units
// (y downwards), its size in its own units, a uniform scale that applies to itself and its
// children, and a rotation in degrees about the axis perpendicular to the screen.
struct RectTransform {
    Vec3 localPosition;
    float width = 0;
    float height = 0;
    float scale = 1;
    float rotation = 0;
};

class GameObject final {
  public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    Engine& engine() const { return *m_engine; }
    bool alive() const { return m_token->alive; }
    Ref<GameObject> ref() { return Ref<GameObject>(this, m_token); }

    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    // Shows or hides the object and its children; the trace records changes only.
    void setActive(bool active);

    const RectTransform& transform() const { return m_transform; }
    // Marks the kept draw lists as it hands the transform out: write through it at once.
    RectTransform& transformForEdit();
    const Vec3& localPosition() const { return m_transform.localPosition; }
    // Sets the local position at once and records it in the trace.
    void setLocalPosition(const Vec3& position);
    // Sets it without a trace line: the tweening's per-frame steps.
    void setLocalPositionQuiet(const Vec3& position);
    void setRotation(float degrees);

    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject& root();

    bool survivesSceneChange() const { return m_survives; }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* getComponent(const std::string& className) const;

  private:
    friend class Engine;
    friend class SceneBuilder;
    Engine* m_engine;
    std::string m_name;
    std::shared_ptr<LifeToken> m_token = std::make_shared<LifeToken>();
    bool m_active = true;
    bool m_survives = false;
    RectTransform m_transform;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
