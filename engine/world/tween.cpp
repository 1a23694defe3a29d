/*
 * Slides objects to a target position over time. moveLocal() records a move from where the object
 * stands, or places it at once, and advance() steps the recorded moves each time it is called,
 * then drops the finished ones. Moves hold their object by reference, so one that is destroyed
 * midway is skipped and dropped.
 */
#include "engine/world/tween.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"

namespace engine {

namespace {
float easeOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

void Tweens::moveLocal(GameObject& object, Vec3 target, float duration) {
    std::erase_if(m_moves, [&](const Move& m) { return m.key == &object; });
    if (m_trace.enabled())
        m_trace.emit("move", {{"object", object.name()},
                              {"x", target.x},
                              {"y", target.y},
                              {"z", target.z},
                              {"duration", duration}});
    if (duration <= 0) {
        object.setLocalPositionQuiet(target);
        return;
    }
    m_moves.push_back(Move{object.ref(), &object, object.localPosition(), target, duration, 0});
}

void Tweens::advance(float dt) {
    for (auto& m : m_moves) {
        auto* object = m.object.get();
        if (!object) continue;
        m.elapsed += dt;
        // A stored duration is never zero here, since moveLocal() handles that itself. Halfway
        // through, t is 0.5 and the eased share is 0.75.
        float t = std::min(1.f, m.elapsed / m.duration);
        object->setLocalPositionQuiet(t >= 1 ? m.to : lerp(m.from, m.to, easeOutQuad(t)));
    }
    std::erase_if(m_moves, [](const Move& m) { return !m.object || m.elapsed >= m.duration; });
}

bool Tweens::running(const GameObject& object) const {
    return std::any_of(m_moves.begin(), m_moves.end(),
                       [&](const Move& m) { return m.key == &object && m.object; });
}

}  // namespace engine
