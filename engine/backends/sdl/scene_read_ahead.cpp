/*
 * Holds at most one background read, which begin() starts and take() hands over once, if the
 * scene's name and known objects still match.
 */
#include "engine/backends/sdl/scene_read_ahead.hpp"

#include <utility>

namespace engine::sdl {

ThreadedSceneReadAhead::~ThreadedSceneReadAhead() {
    if (m_result.valid()) m_result.wait();
}

void ThreadedSceneReadAhead::begin(const std::string& name, const std::filesystem::path& path,
                                   std::vector<KnownObject> known) {
    if (m_result.valid() && m_name == name && m_known == known) return;
    if (m_result.valid()) m_result.wait();
    m_name = name;
    m_known = std::move(known);
    // The thread gets copies of its own: nothing it reads changes on the frame thread.
    m_result =
        std::async(std::launch::async, [&registry = m_registry, path, name, known = m_known] {
            return SceneBuilder::read(registry, path, name, known);
        });
}

std::optional<CheckedScene> ThreadedSceneReadAhead::take(const std::string& name,
                                                         const std::vector<KnownObject>& known) {
    // Asking for another name leaves the read in place.
    if (!m_result.valid() || m_name != name) return std::nullopt;
    // Waits for a read still running and rethrows what it threw; m_result is then invalid, so the
    // next begin() starts afresh.
    CheckedScene scene = m_result.get();
    m_name.clear();
    if (std::exchange(m_known, {}) != known) return std::nullopt;
    return scene;
}

}  // namespace engine::sdl
