/*
 * Checks the operations that switch views by sliding one of two strips, rooms or items, to a fixed
 * x position. Positions are compared through the trace and on the objects themselves, and the
 * operation names are looked up in a registry without running a game. A last test covers the water
 * sound.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.hpp"

namespace {

TEST(ViewSetters, PutTheirStripAtTheViewsPosition) {
    // Views lie 2500 apart, rooms towards negative x and items towards positive x. STAGE028 is 27
    // steps along, so -27 * 2500 = -67500; ITEM9_1 at 62500 is 25 steps from ITEM1_1.
    support::GameHarness h("state", "room1");
    struct Case {
        const char* op;
        const char* move;
    } cases[] = {
        {"Moves.STAGE001", "move PanelRooms 0,0,0"},
        {"Moves.STAGE002", "move PanelRooms -2500,0,0"},
        {"Moves.STAGE028", "move PanelRooms -67500,0,0"},
        {"Moves.STAGE125", "move PanelRooms -310000,0,0"},
        {"Moves.ITEM1_1", "move PanelItems 0,0,0"},
        {"Moves.ITEM6_2", "move PanelItems 40000,0,0"},
        {"Moves.ITEM8_4", "move PanelItems 60000,0,0"},
        {"Moves.ITEM9_1", "move PanelItems 62500,0,0"},
        {"Moves.ITEM9_3", "move PanelItems 67500,0,0"},
        {"Moves.ITEM10_2", "move PanelItems 75000,0,0"},
        {"Moves.ITEM10_12", "move PanelItems 100000,0,0"},
    };
    for (auto& c : cases) {
        h.clearTrace();
        h.call(c.op);
        // With no kinds given, effects() returns everything but dumps, so this also shows that the
        // call sets no flag and plays no sound.
        EXPECT_EQ(h.effects(), (std::vector<std::string>{c.move})) << c.op;
    }
}

TEST(ViewSetters, MoveOnlyTheirOwnStrip) {
    support::GameHarness h("state", "room1");
    h.call("Moves.ITEM4_2");
    h.call("Moves.STAGE050");
    auto& e = h.engine();
    // The item strip still stands at 25000 after the room call, which moved only its own strip to
    // -49 * 2500 = -122500.
    EXPECT_EQ(e.findAnyObject("PanelItems")->localPosition().x, 25000);
    EXPECT_EQ(e.findAnyObject("PanelRooms")->localPosition().x, -122500);
}

TEST(ViewSetters, AreBoundByTheirNamesForEveryView) {
    engine::Registry registry;
    game::registerGame(registry);
    const auto* moves = registry.find("Moves");
    ASSERT_NE(moves, nullptr);
    for (const char* name : {"STAGE001", "STAGE099", "STAGE125", "ITEM1_3", "ITEM8_4", "ITEM10_12"})
        EXPECT_NE(moves->op(name), nullptr) << name;
    // Names just outside the bound ranges, plus STAGE1, which lacks the zero padding.
    for (const char* name : {"STAGE000", "STAGE126", "STAGE1", "ITEM1_4", "ITEM10_13", "ITEM11_1"})
        EXPECT_EQ(moves->op(name), nullptr) << name;
}

TEST(RoomWater, PlaysAndStopsWithoutTouchingFlags) {
    support::GameHarness h("state", "room1");
    h.call("Moves.BgmPlay");
    h.call("Moves.BgmStop");
    // Asking for "flag" events as well makes the comparison fail if either call writes one.
    EXPECT_EQ(h.effects({"audio", "flag"}),
              (std::vector<std::string>{"audio Water play", "audio Water stop"}));
}

}  // namespace
