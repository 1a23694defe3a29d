// What the player and the platform hand the engine: the pointer, taps made by code, a
// button's tap, the layers above the scene that may take it, the back key and pausing.
#include "engine/world/engine.hpp"

#include <algorithm>
#include <vector>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"

namespace engine {

// --- input ---

void Engine::pointerDown(float x, float y, int finger, double seconds) {
    m_pointer->press(x, y, finger, seconds);
}

void Engine::pointerMove(float x, float y, int finger, double seconds) {
    m_pointer->move(x, y, finger, seconds);
}

bool Engine::pointerUp(float x, float y, int finger, double seconds) {
    return m_pointer->release(x, y, finger, seconds);
}

void Engine::pointerCancel() {
    m_pointer->cancel();
}

namespace {
// The finger of taps made by code (scripts, tests): no backend's touch has this number.
constexpr int kCodeFinger = -1;
}  // namespace

bool Engine::tap(float x, float y) {
    if (m_pointer->pressed()) return false;
    m_pointer->press(x, y, kCodeFinger, m_time);
    return m_pointer->release(x, y, kCodeFinger, m_time);
}

bool Engine::tapObject(GameObject& object) {
    runPendingStarts();
    const FingerReach reach = fingerReach(*this, object);
    if (!reach.reaches()) return false;
    return tap(reach.at->x, reach.at->y);
}

bool Engine::click(Button& button) {
    if (!button.alive() || !button.enabled() || !button.interactable) return false;
    // Decided before any binding runs, so that a refused tap leaves no trace in the game: no
    // sound, no flag, no banner hidden, no advertisement shown.
    const bool changesScene =
        std::any_of(button.onClick.begin(), button.onClick.end(),
                    [](const Binding& b) { return b.op && b.op->changesScene; });
    if (changesScene && !sceneChangeMayStart()) {
        if (m_trace.enabled())
            m_trace.emit("refused",
                         {{"object", button.gameObject().name()}, {"why", "a scene change runs"}});
        return false;
    }
    button.click();
    return true;
}

void Engine::addOverlay(Overlay& overlay) {
    if (std::find(m_overlays.begin(), m_overlays.end(), &overlay) == m_overlays.end())
        m_overlays.push_back(&overlay);
}

void Engine::removeOverlay(Overlay& overlay) {
    m_pointer->forget(overlay);
    std::erase(m_overlays, &overlay);
}

Overlay* Engine::capturingOverlay() const {
    for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it)
        if ((*it)->capturesPointer()) return *it;
    return nullptr;
}

void Engine::pressBack() {
    m_backPressed = true;
}

void Engine::setPaused(bool paused) {
    runPendingStarts();
    m_paused = paused;
    std::vector<Component*> all;
    for (auto& o : m_objects)
        if (o->alive() && o->activeInHierarchy())
            for (auto& c : o->m_components)
                all.push_back(c.get());
    for (Component* c : all)
        if (c->alive() && c->m_enabled) c->onApplicationPause(paused);
}

}  // namespace engine
