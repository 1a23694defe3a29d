/*
 * Loads the room's JSON files into one RoomMap and looks up texts in it by key. Loading does not
 * stop at the first bad file: each problem becomes a message in the caller's list, and the scene
 * builders then work with whatever was read. Text lookup reports nothing and gives empty strings
 * instead.
 */
#include "tools/scenegen/room_map.hpp"

#include <fstream>
#include <sstream>

namespace scenegen {

using nlohmann::json;

namespace {

// A file that cannot be opened leaves `out` as it was, while one with unusable content sets it to
// an empty object.
bool readFile(const std::filesystem::path& path, json& out, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which the next test catches
    // together with valid JSON that is not an object, such as a list.
    out = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded() || !out.is_object()) {
        errors.push_back(path.string() + ": not a JSON object");
        out = json::object();
        return false;
    }
    return true;
}

}  // namespace

bool loadRoomMap(const std::filesystem::path& dir, RoomMap& map, std::vector<std::string>& errors) {
    bool ok = readFile(dir / "views.json", map.views, errors);
    // readFile stands before `&& ok` so that it runs even after an earlier failure.
    ok = readFile(dir / "closeups.json", map.closeups, errors) && ok;
    ok = readFile(dir / "locks.json", map.locks, errors) && ok;
    ok = readFile(dir / "inventory.json", map.inventory, errors) && ok;
    ok = readFile(dir / "texts.json", map.texts, errors) && ok;
    // A room without banners or indicators is still a room: the extras are optional.
    map.extras = json::object();
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined counts as absent.
    std::error_code ec;
    if (std::filesystem::exists(dir / "extras.json", ec))
        ok = readFile(dir / "extras.json", map.extras, errors) && ok;
    map.words = json::object();
    if (std::filesystem::exists(dir / "words.json", ec))
        ok = readFile(dir / "words.json", map.words, errors) && ok;
    // Unlike extras and words, these two are not reset first: without its file, the member keeps
    // the value the caller passed in.
    for (auto [file, into] : {std::pair{"answers.json", &map.answers}, {"hints.json", &map.hints}})
        if (std::filesystem::exists(dir / file, ec)) ok = readFile(dir / file, *into, errors) && ok;
    return ok;
}

Localized localized(const RoomMap& map, const std::string& key) {
    Localized out;
    auto texts = map.texts.find("texts");
    if (texts == map.texts.end() || !texts->is_object()) return out;
    auto entry = texts->find(key);
    if (entry == texts->end() || !entry->is_object()) return out;
    auto get = [&](const char* lang) {
        auto it = entry->find(lang);
        return it != entry->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    out.en = get("en");
    out.ja = get("ja");
    out.ko = get("ko");
    out.zh = get("zh");
    return out;
}

}  // namespace scenegen
