/*
 * Checks the inventory slots: tapping one selects or deselects its item, and at most one item
 * stays selected. The selection is kept twice, as flag 10+n and as the frame WakuN, so the tests
 * check that both change together. They also cover closing the strip and starting a continued
 * game, both of which drop the selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/room_scene.hpp"

namespace {

using support::RoomScene;
using support::setFlag;
using support::sound;
using Effects = std::vector<std::string>;

// Reads the selection from flags 11 to 20 and returns item numbers, so flag 15 gives 5.
// shownFrames gives the same kind of list from the frames, so the two can be compared.
std::vector<int> selectedItems(RoomScene& room) {
    std::vector<int> out;
    for (int n = 1; n <= 10; ++n)
        if (room.h.flag(10 + n)) out.push_back(n);
    return out;
}
std::vector<int> shownFrames(RoomScene& room) {
    std::vector<int> out;
    for (int n = 1; n <= 10; ++n)
        if (room.frame(n)->activeSelf()) out.push_back(n);
    return out;
}

TEST(ItemWaku, ATapOnASlotWhoseItemIsNotInTheInventoryDoesNothing) {
    RoomScene room;
    // A slot answers while flag 2 is set and 22 is not. The last case shows that being used up
    // wins even over a selection flag that is still set.
    struct Case {
        const char* why;
        std::vector<int> on;
    } cases[] = {
        {"never obtained", {}}, {"used up", {2, 22}}, {"used up while selected", {2, 12, 22}}};
    for (const auto& c : cases) {
        room.state({});
        for (int f : c.on)
            room.h.flagManager().flags[f] = true;
        room.h.clearTrace();
        EXPECT_EQ(room.run("ItemWaku.ITEM02waku"), Effects{}) << c.why;
    }
}

TEST(ItemWaku, SelectingAnotherItemLeavesOnlyThatOneSelectedWithOneClick) {
    RoomScene room;
    room.state({3, 5});
    room.h.tap("Slot3");
    // Drops the click and selection of the first tap, so the single sound(8) expected below
    // belongs to the switch itself.
    room.h.clearTrace();
    room.h.tap("Slot5");
    EXPECT_EQ(
        room.h.effects(support::kRuleEffects),
        (Effects{sound(8), setFlag(13, false), setFlag(15, true), "hide Waku3", "show Waku5"}));
    EXPECT_EQ(selectedItems(room), std::vector<int>{5});
    EXPECT_EQ(shownFrames(room), std::vector<int>{5});
}

TEST(ItemWaku, TapsToggleTheSelectionAndOnlySlot1IsSilent) {
    RoomScene room;
    room.state({1, 7});
    EXPECT_EQ(room.run("ItemWaku.ITEM01waku"), (Effects{setFlag(11, true), "show Waku1"}));
    EXPECT_EQ(room.run("ItemWaku.ITEM01waku"), (Effects{setFlag(11, false), "hide Waku1"}));
    EXPECT_EQ(room.run("ItemWaku.ITEM07waku"),
              (Effects{sound(8), setFlag(17, true), "show Waku7"}));
    EXPECT_EQ(room.run("ItemWaku.ITEM07waku"),
              (Effects{sound(8), setFlag(17, false), "hide Waku7"}));
    EXPECT_EQ(room.run("ItemWaku.ITEM07waku"),
              (Effects{sound(8), setFlag(17, true), "show Waku7"}));
}

TEST(ItemWaku, CloseClicksPutsTheStripAwayAndDeselects) {
    RoomScene room;
    // With nothing selected, closing only clicks and moves the strip; the flag and frame effects
    // appear once there is a selection to drop.
    EXPECT_EQ(room.run("ItemWaku.ITEM_CLOSE"), (Effects{sound(8), "move PanelItems -2500,0,0"}));
    room.state({4, 14});
    EXPECT_EQ(room.run("ItemWaku.ITEM_CLOSE"),
              (Effects{sound(8), "move PanelItems -2500,0,0", setFlag(14, false), "hide Waku4"}));
}

TEST(ItemWaku, AContinuedGameStartsWithNothingSelected) {
    support::GameHarness h("rules", "room1");
    // Starting the room deselects, so it must happen before flag 14 is set, or the save would not
    // contain the selection.
    h.frames(1);
    h.setFlags({4, 82, 14});
    h.call("Moves.Save");
    // Back to the title and continue: cleared, loaded, and the room starts anew.
    h.flagManager().ResetFlags();
    game::loadGameFlags(h.engine());
    // Proves that the save brought the selection back, so its absence after the room starts is the
    // room's doing.
    ASSERT_TRUE(h.flag(14));
    ASSERT_TRUE(h.engine().loadSceneNow("room1"));
    h.frames(1);
    EXPECT_FALSE(h.flag(14));
    EXPECT_TRUE(h.flag(4));
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(h.engine().findAnyObject("Waku" + std::to_string(n))->activeSelf()) << n;
    // The item is still there to be selected.
    h.clearTrace();
    h.tap("Slot4");
    EXPECT_EQ(h.effects({"sound", "flag"}), (Effects{sound(8), setFlag(14, true)}));
}

}  // namespace
