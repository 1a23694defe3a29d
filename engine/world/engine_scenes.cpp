// Loading and changing scenes: at once, at the end of a frame, or read ahead.
#include "engine/world/engine.hpp"

#include "engine/world/scene_loader.hpp"

namespace engine {

// --- scenes ---

std::filesystem::path Engine::scenePath(const std::string& name) const {
    return m_config.assetsDir / "scenes" / (name + ".json");
}

bool Engine::startFirstScene() {
    return loadSceneNow(m_config.firstScene);
}

void Engine::loadScene(const std::string& name) {
    m_requestedScene = name;
}

void Engine::expectScene(const std::string& name) {
    if (!m_readAhead) return;
    auto known = SceneBuilder::survivors(*this);
    if (name == m_expectedScene && known == m_expectedKnown) return;
    m_expectedScene = name;
    m_expectedKnown = known;
    m_readAhead->begin(name, scenePath(name), std::move(known));
}

void Engine::setSceneReadAhead(std::unique_ptr<SceneReadAhead> readAhead) {
    m_readAhead = std::move(readAhead);
}

bool Engine::loadSceneNow(const std::string& name) {
    // Everything is checked before anything of the current scene goes away: read ahead when it
    // was, against the same survivors, else now.
    std::optional<SceneDesc> scene;
    std::optional<CheckedScene> ahead;
    if (m_readAhead) ahead = m_readAhead->take(name, SceneBuilder::survivors(*this));
    m_expectedScene.clear();
    m_expectedKnown.clear();
    if (ahead) {
        for (auto& e : ahead->errors)
            m_log.error(e);
        scene = std::move(ahead->scene);
        ahead.reset();
    } else {
        scene = SceneBuilder::parse(*this, scenePath(name), name);
    }
    if (!scene) return false;
    for (auto& o : m_objects)
        if (o->alive() && !o->m_parent && !o->m_survives) markDestroyed(*o);
    // Pending calls of the old scene die with their components; the rest keep their time.
    sweep();
    m_sceneName = name;
    SceneBuilder::instantiate(*this, *scene);
    if (m_trace.enabled()) m_trace.emit("scene", {{"name", name}});
    return true;
}

void Engine::performSceneChange() {
    m_sceneWaiting = false;
    if (m_requestedScene.empty()) return;
    if (m_sceneReady && !m_sceneReady(m_requestedScene)) {
        m_sceneWaiting = true;
        return;
    }
    std::string name = std::exchange(m_requestedScene, {});
    loadSceneNow(name);
}

void Engine::retrySceneChange() {
    performSceneChange();
    sweep();
}

}  // namespace engine
