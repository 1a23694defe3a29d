/*
 * Checks which close-up opens for the selected item. Selection comes from flag 10+n and the form
 * from the item's pick-up and change flags. A tap on OpenButton runs the open operations together,
 * so an expected list with one move also proves that the operations of the unselected items stayed
 * silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/room_scene.hpp"

namespace {

using support::closeUpView;
using support::RoomScene;
using Effects = std::vector<std::string>;

// The fixture's open button calls all ten open operations, as the room's does.
Effects open(RoomScene& room, std::initializer_list<int> on) {
    // The state has to replace the earlier one: if flag 17 were left over from a previous call,
    // item 7 would open along with the next item.
    room.state(on);
    room.h.tap("OpenButton");
    return room.h.effects(support::kRuleEffects);
}

TEST(MoveAboutItems, TheSelectedItemOpensInTheCloseUpOfItsForm) {
    struct Case {
        std::vector<int> on;
        Effects expected;
    };
    // Item 4 opens in form 1 with either 82 or 83 and in form 2 with both, even though 108 is not
    // set here. Item 9 goes from form 1 to 2 with 104 and to 3 with 104 and 105; 105 without 104
    // matches no form, so nothing opens.
    const std::vector<Case> cases{
        {{11, 78}, {closeUpView(1, 1)}},
        {{11, 78, 79}, {closeUpView(1, 2)}},
        {{12, 80}, {closeUpView(2, 1)}},
        {{13, 81}, {closeUpView(3, 1)}},
        {{14, 82}, {closeUpView(4, 1)}},
        {{14, 83}, {closeUpView(4, 1)}},
        {{14, 82, 83}, {closeUpView(4, 2)}},
        {{15, 84}, {closeUpView(5, 1)}},
        {{15, 84, 85}, {closeUpView(5, 2)}},
        {{16, 86}, {closeUpView(6, 1)}},
        {{17, 87}, {closeUpView(7, 1)}},
        {{18, 88}, {closeUpView(8, 1)}},
        {{19, 89}, {closeUpView(9, 1)}},
        {{19, 89, 104}, {closeUpView(9, 2)}},
        {{19, 89, 104, 105}, {closeUpView(9, 3)}},
        {{19, 89, 105}, {}},
        {{20, 90}, {closeUpView(10, 1)}},
        {{20, 90, 106}, {closeUpView(10, 2)}},
        // Nothing selected, or selected but never picked up.
        {{81}, {}},
        {{13}, {}},
    };
    RoomScene room;
    for (const auto& c : cases) {
        room.state({});
        for (int f : c.on)
            room.h.flagManager().flags[f] = true;
        room.h.clearTrace();
        room.h.tap("OpenButton");
        EXPECT_EQ(room.h.effects(support::kRuleEffects), c.expected) << "case " << (&c - &cases[0]);
    }
}

TEST(MoveAboutItems, AnOpenActsOnlyForItsOwnItem) {
    RoomScene room;
    // Items 3 and 5 are both in the inventory, but only 5 is selected, so owning an item is not
    // enough to open it.
    room.state({3, 81, 5, 84, 15});
    EXPECT_EQ(room.run("MoveAboutItems.OpenItem3"), Effects{});
    EXPECT_EQ(room.run("MoveAboutItems.OpenItem5"), Effects{closeUpView(5, 1)});
}

TEST(MoveAboutItems, OpeningAnotherItemSwitchesTheStripAndLeavesTheRoomAlone) {
    RoomScene room;
    EXPECT_EQ(open(room, {7, 87, 17}), Effects{closeUpView(7, 1)});
    EXPECT_EQ(open(room, {10, 90, 20}), Effects{closeUpView(10, 1)});
    EXPECT_EQ(room.run("MoveAboutItems.ITEM10_12"), Effects{"move PanelItems 100000,0,0"});
    // After two opens and a further strip move, the room strip must still be at x 0.
    EXPECT_EQ(room.object("PanelRooms")->localPosition().x, 0);
}

}  // namespace
