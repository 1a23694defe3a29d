#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/registry.hpp"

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
//
// Every picture named is checked from its header (format and size limits) and, when a decoder
// is given, decoded whole; a bad one is reported with the file, object and field naming it.
// The decoder returns false with the reason when a file does not decode.
using PictureDecoder = std::function<bool(const std::filesystem::path& file, std::string& why)>;
CheckReport checkContent(const std::filesystem::path& assetsDir, engine::Registry& registry,
                         const PictureDecoder& decode = {});

}  // namespace tools
