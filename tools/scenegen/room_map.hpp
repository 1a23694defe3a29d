#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenegen {

// The room map's files as read from assets/rooms/.
struct RoomMap {
    nlohmann::json views;      // views.json
    nlohmann::json closeups;   // closeups.json
    nlohmann::json locks;      // locks.json
    nlohmann::json inventory;  // inventory.json
    nlohmann::json texts;      // texts.json
    nlohmann::json extras;     // extras.json: objects added to the scene as they stand
    nlohmann::json words;      // words.json: the room's words in the other languages
    nlohmann::json answers;    // answers.json (optional): what a spot says while it can do nothing
    nlohmann::json hints;      // hints.json (optional): the hint window's stages
};

// Reads all five files, and extras.json and words.json when they are there; each file that is
// missing (extras may be) or not a JSON object adds one error.
bool loadRoomMap(const std::filesystem::path& dir, RoomMap& map, std::vector<std::string>& errors);

// One text of texts.json in the four languages; a missing entry is empty.
struct Localized {
    std::string en, ja, ko, zh;
};
Localized localized(const RoomMap& map, const std::string& key);

}  // namespace scenegen
