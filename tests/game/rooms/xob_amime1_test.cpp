/*
 * Calls the game operation XobAmime1.Anime1 in a room scene and compares the trace it leaves with
 * the expected effects. The flags set beforehand choose the path: with 108 on, the call saves and
 * ends in the game over; with 107 on, it starts an event whose later steps come from timers. The
 * last two tests check those timers while the player acts and across a scene change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/room_scene.hpp"

namespace {

using support::RoomScene;
using support::roomView;
using support::setFlag;
using support::sound;
using Effects = std::vector<std::string>;

// Event kinds left out here, such as the single store writes, don't appear in the comparisons, so
// a whole save is seen only as its "commit 257".
const std::initializer_list<std::string> kSeen{"sound", "flag", "move", "active", "commit"};

// When, counted from `since`, the trace first shows `line`; -1 if never.
double secondsUntil(const support::GameHarness& h, const std::string& line, double since) {
    // The first match wins, so the trace must be cleared before the moment being measured.
    for (const auto& e : h.trace())
        if (support::compact(e) == line) return e["t"].get<double>() - since;
    return -1;
}

TEST(XobAmime1, BeforeItem4IsUsedTheSpotEndsTheGame) {
    RoomScene room;
    room.state({108, 3});
    room.h.call("XobAmime1.Anime1");
    EXPECT_EQ(room.h.effects(kSeen),
              (Effects{"commit 257", sound(11), sound(12), "show GAMEOVER1"}));
    EXPECT_FALSE(room.h.flag(107));
    // Saved as the flags stood at the tap.
    EXPECT_EQ(room.h.engine().store().getInt("flag003"), 1);
    EXPECT_EQ(room.h.engine().store().getInt("flag108"), 1);
    EXPECT_EQ(room.h.engine().store().getInt("flag107"), 0);
}

TEST(XobAmime1, TheEventRunsOnItsTimersAndASecondTapEndsTheGameMeanwhile) {
    RoomScene room;
    room.state({107});
    room.h.frames(6);  // the tap comes a little after the scene start
    room.h.clearTrace();
    double tap = room.h.engine().time();
    room.h.call("XobAmime1.Anime1");
    EXPECT_EQ(room.h.effects(kSeen),
              (Effects{setFlag(108, true), sound(7), sound(13), roomView(25)}));

    // One second in, all three timers (2, 4 and 5 s) are still pending when the second tap comes.
    // The wait of 5 s after it reaches 6 s, past the last of them.
    room.h.run(R"({"do":"wait","seconds":1})");
    room.h.call("Moves.STAGE003");  // the player walks on meanwhile
    room.h.call("XobAmime1.Anime1");
    room.h.run(R"({"do":"wait","seconds":5})");
    auto seen = room.h.effects(kSeen);
    // Item 4's one-piece icon follows flag 108 by itself.
    std::erase(seen, "hide Icon4_1");
    // The trace was not cleared in between, so the first tap's four lines come again. The timer
    // lines after GAMEOVER1 show that the game over does not cancel the event.
    EXPECT_EQ(seen, (Effects{setFlag(108, true), sound(7), sound(13), roomView(25), roomView(3),
                             "commit 257", sound(11), sound(12), "show GAMEOVER1", "hide Box1",
                             "hide Box2", roomView(19)}));
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(secondsUntil(room.h, "hide Box1", tap), 2.0, frame);
    EXPECT_NEAR(secondsUntil(room.h, "hide Box2", tap), 4.0, frame);
    EXPECT_NEAR(secondsUntil(room.h, roomView(19), tap), 5.0, frame);
}

TEST(XobAmime1, ASceneChangeBeforeTheTimersDiscardsThem) {
    RoomScene room;
    room.state({107});
    room.h.call("XobAmime1.Anime1");
    ASSERT_TRUE(room.h.engine().loadSceneNow("music2"));
    // Clearing after the load drops the event's opening effects. The 6 s wait outlasts its last
    // timer at 5 s, so a surviving timer would show up as a move or an active line.
    room.h.clearTrace();
    room.h.run(R"({"do":"wait","seconds":6})");
    EXPECT_EQ(room.h.effects({"move", "active"}), Effects{});
    EXPECT_TRUE(room.h.errors().empty());
}

}  // namespace
