// The pictures the title and the room's first frame name ahead for the room's start are the
// ones the room then draws: a renamed view or window picture would leave the forecast naming
// nothing, and the room's first frames waiting for their decoding again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/drawing/draw.hpp"
#include "engine/world/engine.hpp"
#include "game/state/room_start.hpp"
#include "tests/support/harness.hpp"

namespace {

std::set<std::string> drawnPictures(engine::Engine& engine) {
    engine::DrawList list;
    engine.render(list);
    std::set<std::string> paths;
    for (const engine::DrawItem& item : list.items)
        if (item.kind == engine::DrawItem::Kind::Picture && item.path && !item.path->empty())
            paths.insert(*item.path);
    return paths;
}

std::vector<std::string> forecast(engine::Engine& engine) {
    std::vector<std::string> paths;
    engine.forecastPictures(paths);
    return paths;
}

bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(RoomStartForecast, TheTitleNamesWhatTheNewRoomDrawsAndTheRoomKeepsItsOpeningWindow) {
    support::GameHarness h(RE_ASSETS_DIR, "title");
    ASSERT_TRUE(h.started());
    h.frames(2);
    std::vector<std::string> roomStart;
    game::forecastRoomStart(roomStart);
    ASSERT_FALSE(roomStart.empty());
    const std::vector<std::string> fromTitle = forecast(h.engine());
    for (const std::string& path : roomStart)
        EXPECT_TRUE(contains(fromTitle, path)) << path << " is not in the title's forecast";

    h.tap("NewGameButton");
    h.run(R"({"do":"wait","seconds":2.2})");
    ASSERT_EQ(h.engine().sceneName(), "room1");
    // The first room frames: each picture the title named is drawn among them.
    std::set<std::string> drawn;
    for (int f = 0; f < 5; ++f) {
        drawn.merge(drawnPictures(h.engine()));
        h.frames(1);
    }
    for (const std::string& path : roomStart)
        EXPECT_TRUE(drawn.count(path)) << path << " is named by the title, not drawn by the room";
    // While the opening windows stand, the room names their picture too, so that a change of
    // scene in the frame before they slide in does not let it go.
    EXPECT_TRUE(contains(forecast(h.engine()), "pictures/ui/window.png"));
}

TEST(RoomStartForecast, TheWindowsOfAFirstVisitLeaveTheForecastOnceClosed) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    ASSERT_TRUE(h.started());
    h.frames(1);
    EXPECT_TRUE(contains(forecast(h.engine()), "pictures/ui/window.png"));
    h.setFlags({147, 148});
    EXPECT_FALSE(contains(forecast(h.engine()), "pictures/ui/window.png"));
}

}  // namespace
