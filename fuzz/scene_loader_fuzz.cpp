// The scene loader as the game meets a maker's file: the text read, checked against the game's
// classes with the objects the splash leaves behind. Seeded with the game's own scenes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json_text.hpp"
#include "engine/world/scene_loader.hpp"
#include "fuzz/json_mutator.hpp"
#include "game/register.hpp"

namespace {
const engine::Registry& registry() {
    static engine::Registry r = [] {
        engine::Registry made;
        game::registerGame(made);
        return made;
    }();
    return r;
}
const std::vector<engine::KnownObject> kSurvivors = {
    {"FlagManager", {"FlagManager"}},
    {"GdManager", {"GdManager"}},
    {"FadeManager", {"FadeManager"}},
    {"AudioManager", {"AudioSource", "AudioManager"}}};
}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    return fuzz::mutateJson(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    auto doc = engine::SceneBuilder::parseText(
        std::string_view(reinterpret_cast<const char*>(data), size), "scenes/fuzz.json", errors);
    if (!doc) return 0;
    engine::SceneBuilder::check(registry(), *doc, "scenes/fuzz.json", kSurvivors, errors);
    return 0;
}
