#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/scenegen/room_map.hpp"

namespace scenegen {

using nlohmann::json;

// The object that carries the room's controllers; the three locks have their own objects.
inline constexpr const char* kController = "RoomController";

// The whole room scene. Problems in the map (a rectangle that is not four numbers, an
// operation written wrongly) go to `errors`; what is sound is still written.
json buildRoomScene(const RoomMap& map, std::vector<std::string>& errors);

// The map's operation notation as bindings: "STAGE004" is an operation of Moves,
// "XobAmime1.Anime1" names its class; a list runs in order.
json bindingsFor(const json& op, const std::string& where, std::vector<std::string>& errors);
// The object that carries a class's component in this scene.
std::string targetOf(const std::string& cls);

// The parts of the scene, each in its own file.
json controllerObject();  // room_scene.cpp
void addStrips(json& objects, const RoomMap& map, std::vector<std::string>& errors);  // strips.cpp
void addInventory(json& objects, const RoomMap& map,
                  std::vector<std::string>& errors);  // inventory.cpp
// The no-network band, under the room's own buttons and windows.
void addNetworkBand(json& objects, const RoomMap& map);
void addWindows(json& objects, const RoomMap& map,
                std::vector<std::string>& errors);  // windows.cpp
// The stepped hints of hints.json on the hint window (HintSteps) and their stages, added to
// `objects`; false when the map has no hints.json.
bool addHintSteps(json& window, json& objects, const RoomMap& map,
                  std::vector<std::string>& errors);  // hints.cpp
// The back key's quit dialog: added last, above everything of the scene (the game-over
// picture too).
void addQuitDialog(json& objects, const RoomMap& map);  // windows.cpp
// The objects of one list of extras.json ("underWindows" or "objects"), appended as they stand.
void addExtras(json& objects, const RoomMap& map, const std::string& list,
               std::vector<std::string>& errors);  // extras.cpp

// A text element in English with the other languages for TextLocalizer.
void addLocalizedText(json& obj, const RoomMap& map, const std::string& key, int fontSize,
                      const std::string& align = "center", bool bold = false);

// The words of answers.json by (cell, spot label): the TapAnswer component of each, where the
// entry is written, and whether a spot took it.
struct Answer {
    json component;
    std::string where;
    bool used = false;
};
using Answers = std::map<std::pair<std::string, std::string>, Answer>;
Answers readAnswers(const RoomMap& map, std::vector<std::string>& errors);  // answers.cpp
// Puts the answer of a spot, if it has one, on the spot and first among its bindings.
void attachAnswer(json& spot, const std::string& cellName, const std::string& label,
                  Answers& answers);
void reportUnusedAnswers(const Answers& answers, std::vector<std::string>& errors);
// The strip the answers are said in, over the top of the view area.
json captionStrip(const std::string& name, double viewTop, double width);
std::string cellNameOfView(int n);

// Canvas and view geometry.
inline constexpr double kCanvasW = 1080, kCanvasH = 1920;
inline constexpr double kCell = 2500;

}  // namespace scenegen
