// Whether a frame must run soon: the backends' loops sleep while nothing is due.
#include <algorithm>

#include "engine/world/engine.hpp"

namespace engine {

double Engine::stillFor() const {
    if (!m_requestedScene.empty() || m_sceneWaiting || m_needsSweep || !m_tweens.idle() ||
        !m_routines.empty())
        return 0;
    // A start waits only on a hidden object: that one starts with a frame that shows it.
    for (const Component* c : m_pendingStart)
        if (c->alive() && !c->m_started && c->gameObject().activeInHierarchy()) return 0;
    double still = Component::kStill;
    for (const Delayed& d : m_delayed)
        still = std::min(still, d.due - m_time);
    for (const Overlay* overlay : m_overlays)
        still = std::min(still, overlay->stillFor());
    for (const auto& o : m_objects) {
        if (still <= 0) break;
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (!c->m_started) return 0;
            if (c->m_plainUpdate && c->m_plainGui) continue;
            still = std::min(still, c->stillFor());
        }
    }
    return std::max(still, 0.0);
}

}  // namespace engine
