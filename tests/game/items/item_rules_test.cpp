/*
 * Pins down what the item pick-ups and uses in Moves do: the flags they change, the selection
 * frame they hide, the sounds they play and the view or close-up they move to, in order. For item
 * n, flag n says it was obtained, 10+n that it is selected and 20+n that it is used up; higher
 * flags record its pieces, its forms and the places it changed. The tables start each operation
 * from flags written directly, while the later tests reach their state through pick-ups and taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/room_scene.hpp"

namespace {

using support::closeUpView;
using support::RoomScene;
using support::roomView;
using support::setFlag;
using support::sound;
using Effects = std::vector<std::string>;

// Builds the effect text for a selection frame going away; slot is the item number, so hide(3)
// gives "hide Waku3".
std::string hide(int slot) {
    return "hide Waku" + std::to_string(slot);
}
const std::string kWaterStops = "audio Water stop";

// One operation run from one state. The expected effects are compared as a whole vector, so a
// missing, extra or reordered effect fails the case.
struct RuleCase {
    std::string op;
    std::vector<int> on;  // the flags that are true (a selected item's frame is shown)
    Effects expected;
};

// Runs the cases in one shared scene, so each has to begin by resetting the state; otherwise flags
// and frames left by the case before would decide the result. Flags are written straight into the
// flag manager, without the operations that normally set them, which lets a case describe states
// that play may not reach.
void expectCases(const std::vector<RuleCase>& cases) {
    RoomScene room;
    for (const auto& c : cases) {
        room.state({});
        for (int f : c.on) {
            room.h.flagManager().flags[f] = true;
            // Flags 11 to 20 are the selections of items 1 to 10, so flag 13 shows frame 3.
            // Without this the flag and the frame would disagree, and a use that puts item 3 down
            // would have no shown frame to hide.
            if (f >= 11 && f <= 20) room.frame(f - 10)->setActive(true);
        }
        EXPECT_EQ(room.run("Moves." + c.op), c.expected) << c.op;
    }
}

// Each pick-up from the state in which the scene offers it.
TEST(PickUps, EachPutsItsItemInTheInventoryAndShowsThePlaceWithoutIt) {
    // Flag effects stand for changes, so a flag that is already true is not listed again. Item 4
    // has two pieces, each tried first and second: Item4get1qiv from no flags sets 4 and 82 and
    // opens close-up 1, but with 4 and 83 already set it sets 108 and 82 and opens close-up 2.
    // Taking back an item that was put down clears its 20+n flag, as Item5get2qiv does with 25.
    expectCases({
        {"Item1get1qiv",
         {},
         {setFlag(78, true), setFlag(1, true), sound(1), closeUpView(1, 1), roomView(20)}},
        // Item 1 used up at its first place comes back in its second form.
        {"Item1get2qiv",
         {1, 78, 21, 122},
         {setFlag(79, true), setFlag(21, false), sound(1), closeUpView(1, 2), roomView(79)}},
        {"Item2get1qiv",
         {},
         {setFlag(80, true), setFlag(2, true), sound(1), closeUpView(2, 1), roomView(94)}},
        {"Item3get1qiv",
         {},
         {setFlag(81, true), setFlag(3, true), sound(1), closeUpView(3, 1), roomView(103)}},
        {"Item4get1qiv",
         {},
         {setFlag(4, true), setFlag(82, true), sound(1), closeUpView(4, 1), roomView(41)}},
        {"Item4get1qiv",
         {4, 83},
         {setFlag(108, true), setFlag(82, true), sound(1), closeUpView(4, 2), roomView(41)}},
        {"Item4get2qiv",
         {},
         {setFlag(4, true), setFlag(83, true), sound(1), closeUpView(4, 1), roomView(89)}},
        {"Item4get2qiv",
         {4, 82},
         {setFlag(108, true), setFlag(83, true), sound(1), closeUpView(4, 2), roomView(89)}},
        {"Item5get1qiv",
         {},
         {setFlag(84, true), setFlag(5, true), sound(1), closeUpView(5, 1), roomView(52)}},
        {"Item5get2qiv",
         {5, 84, 25, 109},
         {setFlag(85, true), setFlag(25, false), sound(1), closeUpView(5, 2), roomView(36)}},
        // The one pick-up that shows the room before the close-up.
        {"Item6get1qiv",
         {},
         {setFlag(6, true), setFlag(86, true), sound(1), roomView(85), closeUpView(6, 1)}},
        {"Item7get1qiv",
         {},
         {setFlag(7, true), setFlag(87, true), sound(1), closeUpView(7, 1), roomView(47)}},
        {"Item8get1qiv",
         {},
         {setFlag(8, true), setFlag(88, true), sound(1), closeUpView(8, 1), roomView(29)}},
        {"Item9get1qiv",
         {},
         {setFlag(9, true), setFlag(89, true), sound(1), closeUpView(9, 1), roomView(25)}},
        // Item 9 put down in its first and second forms is taken back in that form.
        {"Item9get2qiv",
         {9, 89, 29, 121},
         {setFlag(29, false), setFlag(121, false), sound(1), closeUpView(9, 1), roomView(74)}},
        {"Item9get3qiv",
         {9, 89, 104, 29, 121},
         {setFlag(29, false), setFlag(121, false), sound(1), closeUpView(9, 2), roomView(74)}},
        {"Item10get1qiv",
         {},
         {setFlag(10, true), setFlag(90, true), sound(1), closeUpView(10, 1), roomView(5)}},
    });
}

// Each use with its item selected and the state it needs, and the states it refuses.
TEST(Uses, EachCaseHasItsEffectsInOrderAndARefusedUseDoesNothing) {
    // A use that consumes item n sets 20+n, clears 10+n and hides its frame: for item 3 these are
    // flag 23, flag 13 and Waku3. Other uses, such as Item7use1qiv, leave the selection alone.
    // Some operations still act without a selected item: Item1use1qiv moves to view 82 once 122 is
    // set. Item9use3qiv picks its view by form: 77 with 104 and 105, 76 with 104 alone, 75 with
    // neither, and it refuses 105 without 104.
    expectCases({
        {"Item1use1qiv",
         {1, 78, 11},
         {setFlag(122, true), setFlag(21, true), setFlag(11, false), hide(1), sound(4)}},
        {"Item1use1qiv", {1, 78, 21, 122}, {sound(22), roomView(82)}},
        {"Item1use1qiv", {1, 78}, {}},
        {"Item1use2qiv", {1, 78, 79, 11}, {sound(4), roomView(96)}},
        {"Item1use2qiv", {1, 78, 11}, {sound(25)}},
        {"Item1use2qiv", {}, {sound(25)}},
        {"Item2use1qiv",
         {2, 80, 12},
         {setFlag(115, true), setFlag(22, true), setFlag(12, false), hide(2), sound(4)}},
        {"Item2use1qiv", {2, 80, 22, 115, 82}, {roomView(41), sound(15)}},
        {"Item2use1qiv", {2, 80, 22, 115}, {roomView(40), sound(15)}},
        {"Item2use1qiv", {2, 80, 13}, {}},
        {"Item3use1wex",
         {3, 81, 13, 82, 104},
         {setFlag(110, true), setFlag(23, true), setFlag(13, false), hide(3), roomView(20),
          sound(14)}},
        {"Item3use1wex", {3, 81, 13, 82}, {}},
        {"Item4use1qiv",
         {4, 82, 83, 108, 14},
         {setFlag(107, true), setFlag(24, true), setFlag(14, false), hide(4), closeUpView(6, 3),
          sound(1)}},
        {"Item4use1qiv", {4, 82, 14}, {}},
        {"Item5use1qiv", {5, 84, 85, 15}, {setFlag(113, true), sound(11), roomView(21)}},
        {"Item5use1qiv", {5, 84, 15}, {}},
        {"Item5use2qiv",
         {5, 84, 15},
         {setFlag(109, true), setFlag(25, true), setFlag(15, false), hide(5), sound(1),
          roomView(61)}},
        {"Item5use3qiv", {5, 84, 85, 15}, {setFlag(124, true), sound(11), roomView(92)}},
        {"Item6use1qiv", {6, 86, 107, 16}, {setFlag(111, true), sound(6), roomView(10)}},
        {"Item6use1qiv", {6, 86, 16}, {}},
        {"Item7use1qiv", {7, 87, 17}, {setFlag(106, true), sound(1), closeUpView(10, 2)}},
        {"Item7use2qiv", {7, 87, 17}, {setFlag(118, true), sound(17), roomView(50)}},
        {"Item8use1qiv",
         {8, 88, 18},
         {setFlag(112, true), setFlag(28, true), setFlag(18, false), hide(8), sound(1),
          roomView(67)}},
        {"Item9use1qiv", {9, 89, 104, 111, 19}, {setFlag(105, true), sound(1), closeUpView(9, 3)}},
        {"Item9use1qiv", {9, 89, 104, 19}, {}},
        {"Item9use2qiv", {9, 89, 19}, {setFlag(104, true), sound(1), closeUpView(9, 2)}},
        // Item 9 already changed, or not selected: the spot stops the water and moves on.
        {"Item9use2qiv", {9, 89, 104, 19}, {roomView(71), kWaterStops, sound(19)}},
        {"Item9use2qiv", {}, {roomView(71), kWaterStops, sound(19)}},
        {"Item9use3qiv",
         {9, 89, 104, 105, 19},
         {setFlag(120, true), setFlag(121, true), setFlag(29, true), setFlag(19, false), hide(9),
          sound(4), roomView(77)}},
        {"Item9use3qiv",
         {9, 89, 104, 19},
         {setFlag(121, true), setFlag(29, true), setFlag(19, false), hide(9), sound(20),
          roomView(76)}},
        {"Item9use3qiv",
         {9, 89, 19},
         {setFlag(121, true), setFlag(29, true), setFlag(19, false), hide(9), sound(20),
          roomView(75)}},
        {"Item9use3qiv", {9, 89, 105, 19}, {}},
        {"Item10use1qiv", {10, 90, 106, 20}, {setFlag(110, true), sound(1), roomView(7)}},
        {"Item10use1qiv", {10, 90, 20}, {}},
        {"Item10use2qiv", {10, 90, 20}, {setFlag(114, true), sound(1), roomView(99)}},
        {"Item10use2qiv", {10, 90, 19}, {}},
    });
}

TEST(PickUps, Item4sPiecesInEitherOrderEndTogetherInItsSecondForm) {
    for (const auto& order : {std::vector<std::string>{"Item4get1qiv", "Item4get2qiv"},
                              std::vector<std::string>{"Item4get2qiv", "Item4get1qiv"}}) {
        // A new scene for each order, because the flags of the first order would make both
        // pick-ups start from the finished state.
        RoomScene room;
        room.h.call("Moves." + order[0]);
        room.h.call("Moves." + order[1]);
        auto strip = room.h.effects({"move"});
        // Each pick-up also moves to a room view; dropping those moves leaves the close-ups, which
        // must be the first form and then the second whichever piece came first.
        std::erase_if(strip,
                      [](const std::string& m) { return !m.starts_with("move PanelItems"); });
        EXPECT_EQ(strip, (Effects{closeUpView(4, 1), closeUpView(4, 2)})) << order[0] << " first";
        // The two orders set their flags in different sequences, yet the same text is expected for
        // both, since the dump lists the set flags in ascending order.
        room.h.run(R"({"do":"dump","what":"flags"})");
        auto dumps = room.h.events("dump");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(dumps[0]["value"], nlohmann::json::parse("[4,82,83,108]"))
            << order[0] << " first";
    }
}

TEST(Uses, AConsumingUseTakesTheItemOutOfTheInventoryAndItsIconGoesNextFrame) {
    RoomScene room;
    room.h.call("Moves.Item8get1qiv");
    room.h.frames(1);
    room.h.tap("Slot8");
    ASSERT_TRUE(room.shown("Waku8"));
    ASSERT_TRUE(room.shown("Item8"));
    EXPECT_EQ(room.run("Moves.Item8use1qiv"),
              (Effects{setFlag(112, true), setFlag(28, true), setFlag(18, false), hide(8), sound(1),
                       roomView(67)}));
    // The use hid the selection frame at once, but the inventory icon follows the flags and so
    // stays until a frame runs.
    EXPECT_TRUE(room.shown("Item8"));
    room.h.frames(1);
    EXPECT_FALSE(room.shown("Item8"));
    // Nothing is selected now: tapping the slot of the used-up item does nothing.
    EXPECT_EQ(room.run("ItemWaku.ITEM08waku"), Effects{});
}

TEST(Uses, ANonConsumingUseLeavesTheItemSelectedAndCanBeMadeAgain) {
    RoomScene room;
    room.h.call("Moves.Item5get1qiv");
    // Both pick-ups are needed: Item5use1qiv acts with flags 84 and 85 set and refuses with 84
    // alone.
    room.h.call("Moves.Item5get2qiv");
    room.h.tap("Slot5");
    Effects once{setFlag(113, true), sound(11), roomView(21)};
    EXPECT_EQ(room.run("Moves.Item5use1qiv"), once);
    // Flag 15 and its frame must survive the use, or the second call below would be refused.
    EXPECT_TRUE(room.h.flag(15));
    EXPECT_TRUE(room.shown("Waku5"));
    // Flag 113 is already set, so only the sound and the view repeat.
    EXPECT_EQ(room.run("Moves.Item5use1qiv"), (Effects{sound(11), roomView(21)}));
}

TEST(Uses, Item9PutDownInItsFirstFormComesBackUnselected) {
    RoomScene room;
    room.h.call("Moves.Item9get1qiv");
    room.h.tap("Slot9");
    room.h.call("Moves.Item9use3qiv");
    EXPECT_TRUE(room.h.flag(29));
    EXPECT_TRUE(room.h.flag(121));
    // Flag 104 was never set, so the item returns through Item9get2qiv with close-up 1. Taking it
    // back clears 29 and 121 but does not set 19, which the use had cleared, so the item is in the
    // inventory without being selected.
    EXPECT_EQ(room.run("Moves.Item9get2qiv"), (Effects{setFlag(29, false), setFlag(121, false),
                                                       sound(1), closeUpView(9, 1), roomView(74)}));
    EXPECT_FALSE(room.h.flag(19));
    EXPECT_FALSE(room.shown("Waku9"));
    // It can be selected again.
    EXPECT_EQ(room.run("ItemWaku.ITEM09waku"),
              (Effects{sound(8), setFlag(19, true), "show Waku9"}));
}

}  // namespace
