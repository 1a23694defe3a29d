// The extras of the room scene: objects of extras.json added as they stand, in their place
// among the map's own objects, and refused when they would take a name the scene already uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/scenegen/room_map.hpp"
#include "tools/scenegen/room_scene.hpp"

namespace {

using nlohmann::json;

// Each case builds the scene twice from one map, without and with the extras, and compares the
// two. A refused extra does not take the others with it: Banners stays when PanelRooms is turned
// down. A taken name on a child refuses the whole extra, so Overlay is not added for the sake of
// Waku3. Of two extras with one name, the first stays.
TEST(RoomSceneExtras, AreAddedAboveTheRoomUnlessTheyTakeATakenName) {
    struct Case {
        const char* what;
        json extras;
        std::vector<std::string> added;  // names at the end, before the quit dialog, in order
        const char* error;               // part of the one error, or "" for none
    } cases[] = {
        {"none", json::object(), {}, ""},
        {"in order, after everything the map makes",
         {{"objects", {{{"name", "Banners"}}, {{"name", "NowLoading"}}}}},
         {"Banners", "NowLoading"},
         ""},
        {"a name the map uses",
         {{"objects", {{{"name", "Banners"}}, {{"name", "PanelRooms"}}}}},
         {"Banners"},
         "\"PanelRooms\" is already an object"},
        {"a child's name the map uses",
         {{"objects", {{{"name", "Overlay"}, {"children", {{{"name", "Waku3"}}}}}}}},
         {},
         "\"Waku3\" is already an object"},
        {"two extras of one name",
         {{"objects", {{{"name", "on1"}}, {{"name", "on1"}}}}},
         {"on1"},
         "\"on1\" is already an object"},
        {"without a name", {{"objects", {{{"size", {1, 1}}}}}}, {}, "needs a name"},
        {"not a list", {{"objects", {{"name", "on1"}}}}, {}, "must be a list"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        scenegen::RoomMap map;
        std::vector<std::string> errors;
        ASSERT_TRUE(scenegen::loadRoomMap(RE_ROOMS_DIR, map, errors));
        // Clears the extras that come with the room, so the plain scene holds only what the map
        // itself makes.
        map.extras = json::object();
        json plain = scenegen::buildRoomScene(map, errors);
        // Nothing may be reported so far, so whatever `errors` holds at the end comes from the
        // second build.
        ASSERT_TRUE(errors.empty());
        map.extras = c.extras;
        json scene = scenegen::buildRoomScene(map, errors);
        // Stops the case on a wrong count, since the places read below are worked out from it.
        ASSERT_EQ(scene["objects"].size(), plain["objects"].size() + c.added.size());
        // The quit dialog stays last, above everything the extras bring.
        EXPECT_EQ(scene["objects"].back()["name"], "End1");
        // The quit dialog is last in the plain scene, so the extras start at its old place. With
        // 50 plain objects and two extras, they are at 49 and 50, and the dialog moves to 51.
        for (std::size_t i = 0; i < c.added.size(); ++i)
            EXPECT_EQ(scene["objects"][plain["objects"].size() - 1 + i]["name"], c.added[i]);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            // Exactly one error, so a refused extra is reported once and sets off no further
            // messages.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

TEST(RoomSceneExtras, ButtonsBesideTheRoomsOwnGoUnderTheWindows) {
    scenegen::RoomMap map;
    std::vector<std::string> errors;
    ASSERT_TRUE(scenegen::loadRoomMap(RE_ROOMS_DIR, map, errors));
    // Replaces the room's own extras with one object for each list: underWindows puts its object
    // below the windows, objects puts it above them.
    map.extras = {{"underWindows", {{{"name", "Extra"}}}}, {"objects", {{{"name", "Cover"}}}}};
    json scene = scenegen::buildRoomScene(map, errors);
    EXPECT_TRUE(errors.empty());
    std::vector<std::string> names;
    // Takes the top level only, in scene order, where a later object lies above an earlier one.
    for (auto& o : scene["objects"])
        names.push_back(o["name"].get<std::string>());
    // Gives the place of a name in that order, or names.size() when it is not there.
    auto at = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) - names.begin();
    };
    // Extra must be found at all before its place is compared with the others.
    ASSERT_LT(at("Extra"), static_cast<long>(names.size()));
    EXPECT_LT(at("Extra"), at("HintWindow")) << "an open window must cover the extra button";
    EXPECT_LT(at("Extra"), at("storywindow"));
    EXPECT_GT(at("Extra"), at("RoomController"));
    // Cover comes right before the quit dialog, the last place an extra can take.
    EXPECT_EQ(names[names.size() - 2], "Cover");
    EXPECT_EQ(names.back(), "End1") << "the quit dialog lies above everything";
}

}  // namespace
