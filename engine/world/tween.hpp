#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class GameObject;
class Trace;

// Moves UI elements to a local position over a duration (ease-out), one move per element: a
// new move of the same element replaces the running one.
class Tweens final {
  public:
    explicit Tweens(Trace& trace) : m_trace(trace) {}
    // Duration 0 or less moves at once. The trace records the target and the duration.
    void moveLocal(GameObject& object, Vec3 target, float duration);
    void advance(float dt);
    bool running(const GameObject& object) const;
    bool idle() const { return m_moves.empty(); }
    void clear() { m_moves.clear(); }

  private:
    struct Move {
        Ref<GameObject> object;
        const GameObject* key;
        Vec3 from, to;
        float duration, elapsed;
    };
    Trace& m_trace;
    std::vector<Move> m_moves;
};

}  // namespace engine
