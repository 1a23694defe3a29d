// Writes the room scene from the room map.
//
// Usage: scenegen ROOMS_DIR OUT_FILE   (ROOMS_DIR is assets/rooms/, OUT_FILE the scene to write)
#include <cstdio>
#include <fstream>

#include "tools/scenegen/room_map.hpp"
#include "tools/scenegen/room_scene.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scenegen ROOMS_DIR OUT_FILE\n");
        return 2;
    }
    std::vector<std::string> errors;
    scenegen::RoomMap map;
    scenegen::loadRoomMap(argv[1], map, errors);
    nlohmann::json scene = scenegen::buildRoomScene(map, errors);
    for (auto& e : errors)
        std::fprintf(stderr, "scenegen: %s\n", e.c_str());
    if (!errors.empty()) return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << scene.dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "scenegen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
