#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/registry.hpp"

namespace tools {

// What `roomescape check` found in the game's data.
struct CheckReport {
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    bool ok() const { return errors.empty(); }
    // A readable report: the errors, then the notes, then a closing line.
    std::string text() const;
};

// Checks every scene below assetsDir without playing: each file is read as the game reads it
// (with the objects the splash scene leaves behind), every picture and sound it names must
// exist, and every operation of Moves must be bound somewhere in the room scene or be listed in
// rooms/unbound.json with the reason.
CheckReport checkContent(const std::filesystem::path& assetsDir, engine::Registry& registry);

}  // namespace tools
