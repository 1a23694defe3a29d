// The parts of the room scene that are not the room itself (advertising placements, the
// network and loading indicators, the video button) come from extras.json in the scene format,
// so that they can be moved or restyled without touching the generator. Buttons beside the
// room's own go under the windows, so that an open window shields them like the menu button;
// covers go above everything.
#include <set>

#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

namespace {

void collectNames(const json& o, std::set<std::string>& names) {
    if (auto& name = member(o, "name"); name.is_string()) names.insert(name.get<std::string>());
    if (auto& children = member(o, "children"); children.is_array())
        for (auto& c : children)
            collectNames(c, names);
}

}  // namespace

void addExtras(json& objects, const RoomMap& map, const std::string& list,
               std::vector<std::string>& errors) {
    const json& extra = member(map.extras, list);
    if (extra.is_null()) return;
    if (!extra.is_array()) {
        errors.push_back("extras.json: \"" + list + "\" must be a list of objects");
        return;
    }
    // Objects are found by name; an extra that took a name the map already uses would make
    // references land on the wrong one.
    std::set<std::string> taken;
    for (auto& o : objects)
        collectNames(o, taken);
    for (auto& o : extra) {
        const json& name = member(o, "name");
        if (!name.is_string() || name.get<std::string>().empty()) {
            errors.push_back("extras.json: every object needs a name");
            continue;
        }
        std::set<std::string> mine;
        collectNames(o, mine);
        bool clash = false;
        for (auto& n : mine)
            if (taken.count(n)) {
                errors.push_back("extras.json: object \"" + n +
                                 "\" is already an object of the room scene");
                clash = true;
            }
        if (clash) continue;
        taken.insert(mine.begin(), mine.end());
        objects.push_back(o);
    }
}

}  // namespace scenegen
