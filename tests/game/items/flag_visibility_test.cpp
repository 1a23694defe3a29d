/*
 * Checks that the room's pictures are shown or hidden to match the game flags, which happens as
 * frames run and not at the moment a flag changes. Each test brings flags about, directly or
 * through Moves operations, advances frames, and then reads activeSelf or the recorded "active"
 * effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/room_scene.hpp"

namespace {

using support::RoomScene;
using Effects = std::vector<std::string>;

TEST(FlagVisibility, TheFirstFrameHidesWhatTheFlagsSayIsGone) {
    support::GameHarness h("rules", "room1");
    // A continued game: flags loaded before the room's first frame.
    h.setFlags({2, 110, 114, 108, 104});
    h.clearTrace();
    h.frames(1);
    auto shown = [&](const char* name) { return h.engine().findAnyObject(name)->activeSelf(); };
    EXPECT_TRUE(shown("Item2"));
    // Items 1 and 3 are not among the loaded flags, so their icons are hidden. Icon4_1 goes with
    // flag 108 and Icon9_1 with 104, which belong to the second forms of items 4 and 9.
    for (const char* gone : {"Item1", "Item3", "Kesi1", "Kesi4", "Icon4_1", "Icon9_1"})
        EXPECT_FALSE(shown(gone)) << gone;
    for (const char* kept : {"Kesi2", "Kesi3", "Icon1_1", "Icon5_1", "Icon9_2", "Icon10_1"})
        EXPECT_TRUE(shown(kept)) << kept;
}

TEST(FlagVisibility, AnInventoryIconFollowsItsItemFromTheNextFrameOn) {
    RoomScene room;
    room.h.call("Moves.Item1get1qiv");
    EXPECT_FALSE(room.shown("Item1"));
    room.h.frames(1);
    EXPECT_TRUE(room.shown("Item1"));

    room.h.tap("Slot1");
    room.h.call("Moves.Item1use1qiv");
    EXPECT_TRUE(room.shown("Item1"));
    room.h.frames(1);
    EXPECT_FALSE(room.shown("Item1"));

    // Back in its second form: the slot's icon returns and the first form's picture goes.
    room.h.call("Moves.Item1get2qiv");
    // The call has not touched the pictures yet; if the old icon were already hidden, the next
    // frame would have no hide to record.
    ASSERT_TRUE(room.shown("Icon1_1"));
    room.h.clearTrace();
    room.h.frames(1);
    EXPECT_EQ(room.h.effects({"active"}), (Effects{"show Item1", "hide Icon1_1"}));
    // Later passes find nothing to change.
    room.h.clearTrace();
    room.h.frames(3);
    EXPECT_EQ(room.h.effects({"active"}), Effects{});
}

TEST(FlagVisibility, Item4KeepsItsIconAndLosesTheOnePiecePictureWithBothPieces) {
    RoomScene room;
    room.h.call("Moves.Item4get2qiv");
    room.h.frames(1);
    EXPECT_TRUE(room.shown("Item4"));
    EXPECT_TRUE(room.shown("Icon4_1"));
    // The second piece finds flag 83 set and so sets 108, which takes Icon4_1 away while Item4
    // stays.
    room.h.call("Moves.Item4get1qiv");
    room.h.frames(1);
    EXPECT_TRUE(room.shown("Item4"));
    EXPECT_FALSE(room.shown("Icon4_1"));
}

TEST(FlagVisibility, RemovedPicturesStayHiddenEvenIfTheirFlagWereClearedAgain) {
    RoomScene room;
    room.state({118});
    room.h.frames(1);
    EXPECT_EQ(room.h.effects({"active"}), Effects{"hide Kesi3"});
    // Hiding is one way: further passes with flag 118 false must not bring Kesi3 back.
    room.h.flagManager().flags[118] = false;
    room.h.frames(2);
    EXPECT_FALSE(room.shown("Kesi3"));
}

}  // namespace
