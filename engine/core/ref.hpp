#pragma once
#include <memory>

namespace engine {

// Shared by an object or component and every Ref to it; cleared the moment the engine
// destroys its owner, so a Ref never reaches a dead object even before memory is freed.
struct LifeToken {
    bool alive = true;
};

// A weak reference to a game object or component, as scene fields and cached singletons hold
// them: get() gives nothing once the target was destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target, const std::shared_ptr<LifeToken>& token)
        : m_target(target), m_tokenRaw(token.get()), m_token(token) {}

    // No locking: an engine is used by one thread at a time, and an expired weak pointer means the
    // token itself is gone.
    T* get() const {
        if (!m_target || m_token.expired() || !m_tokenRaw->alive) return nullptr;
        return m_target;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        m_target = nullptr;
        m_tokenRaw = nullptr;
        m_token.reset();
    }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(static_cast<U*>(m_target), m_token.lock());
    }

  private:
    T* m_target = nullptr;
    LifeToken* m_tokenRaw = nullptr;
    std::weak_ptr<LifeToken> m_token;
};

}  // namespace engine
