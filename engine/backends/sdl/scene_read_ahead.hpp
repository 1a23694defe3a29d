#pragma once
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/scene_loader.hpp"

namespace engine::sdl {

// The window's read-ahead: each scene's file is read, parsed and checked on a thread of its
// own while the scene before fades out, so that the frame that loads it only makes the
// objects (the room's file alone took 13-19 ms of that frame). One scene at a time: a read
// begun for another scene replaces the one before, after it ends.
class ThreadedSceneReadAhead final : public SceneReadAhead {
  public:
    explicit ThreadedSceneReadAhead(const Registry& registry) : m_registry(registry) {}
    ~ThreadedSceneReadAhead() override;
    ThreadedSceneReadAhead(const ThreadedSceneReadAhead&) = delete;
    ThreadedSceneReadAhead& operator=(const ThreadedSceneReadAhead&) = delete;

    void begin(const std::string& name, const std::filesystem::path& path,
               std::vector<KnownObject> known) override;
    std::optional<CheckedScene> take(const std::string& name,
                                     const std::vector<KnownObject>& known) override;

  private:
    const Registry& m_registry;
    std::string m_name;
    std::vector<KnownObject> m_known;
    std::future<CheckedScene> m_result;
};

}  // namespace engine::sdl
