#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/items/flag_shown.hpp"
#include "game/state/flag_array.hpp"
#include "tests/support/harness.hpp"

namespace {

using game::FlagCondition;

TEST(FlagCondition, ReadsTheMapsConditionsAndRefusesTheRest) {
    game::FlagArray<256> flags;
    flags[87] = true;
    flags[112] = true;
    struct Case {
        const char* text;
        bool valid;
        bool holds;
    };
    const Case cases[] = {
        {"87", true, true},        {"-87", true, false},   {"112 -125", true, true},
        {"112 125", true, false},  {"125|87", true, true}, {"125|-112", true, false},
        {"!125|-112", true, true}, {"", true, true},       {"  87  ", true, true},
        {"256", false, false},     {"87 x", false, false}, {"8-7", false, false},
        {"87|", false, false},     {"--87", false, false}, {"-", false, false},
    };
    for (const auto& c : cases) {
        FlagCondition condition;
        EXPECT_EQ(FlagCondition::parse(c.text, condition), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(condition.holds(flags), c.holds) << c.text;
        }
    }
}

// The room scene as shipped, windows closed, ready for a finger.
class ShippedRoom : public ::testing::Test {
  protected:
    support::GameHarness h{RE_ASSETS_DIR, "room1"};
    void SetUp() override {
        ASSERT_TRUE(h.started());
        h.run(R"({"do":"wait","seconds":2})");
        h.call("MovesWindow.CloseStory");
        h.call("MovesWindow.CloseHowtoplay");
        h.run(R"({"do":"wait","seconds":1})");
    }
    bool shown(const std::string& name) {
        auto* o = h.engine().findAnyObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->activeSelf();
    }
};

TEST_F(ShippedRoom, TheScissorsLeaveTheDresserWhenAFingerTakesThem) {
    for (const char* arrow : {"View001Left", "View008Left"}) {
        h.tap(arrow);
        h.frames(2);
    }
    ASSERT_TRUE(shown("Scissors3"));
    for (const char* spot :
         {"View003Spot3", "View046Spot1", "CloseUp_ITEM7_1Close", "View047Back"}) {
        h.tap(spot);
        h.frames(2);
    }
    EXPECT_FALSE(shown("Scissors3"));
    // The way back into the dresser top shows it empty too: the map's after-view.
    h.tap("View003Spot3");
    h.frames(2);
    EXPECT_EQ(h.engine().findAnyObject("PanelRooms")->localPosition().x, -46 * 2500.f);
}

TEST(FlagShown, PicturesCaptionsAndIconsFollowTheFlagsFromTheFirstFrame) {
    struct Case {
        std::vector<int> flags;
        std::vector<std::string> shown, hidden;
    };
    const Case cases[] = {
        {{},
         {"Scissors3", "SafeSign13", "View038Caption", "View030Caption"},
         {"SafeLamp38", "View038Caption2", "SafeSign13b", "Locker3Open", "BoilerDoorOpen",
          "GateOpen104"}},
        {{87, 125, 115, 122, 120},
         {"SafeLamp38", "View038Caption2", "SafeSign13b", "Locker3Open", "View030Caption2",
          "BoilerDoorOpen", "GateOpen104", "View104Caption2"},
         {"Scissors3", "SafeSign13", "View038Caption", "View030Caption", "View104Caption"}},
    };
    for (const auto& c : cases) {
        // A continued game: the flags are loaded before the room's first frame.
        support::GameHarness h(RE_ASSETS_DIR, "room1");
        for (int f : c.flags)
            h.flagManager().flags[f] = true;
        h.setFlags({6});  // the flashlight is in the inventory: its icon shows
        h.frames(1);
        auto shown = [&](const std::string& name) {
            return h.engine().findAnyObject(name)->activeSelf();
        };
        for (const auto& name : c.shown)
            EXPECT_TRUE(shown(name)) << name;
        for (const auto& name : c.hidden)
            EXPECT_FALSE(shown(name)) << name;
        EXPECT_EQ(shown("Icon6_lit"), false) << "the batteries are not in";
    }
    // The flashlight's icon lights once the batteries are in.
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    h.setFlags({6, 107});
    h.frames(1);
    EXPECT_TRUE(h.engine().findAnyObject("Icon6_lit")->activeSelf());
}

}  // namespace

namespace {

TEST(FlagShown, TheSecondEndingShowsTheDoorThePlayerLeftBy) {
    // With the duck, both exits end in the second ending; its picture is the garden once the
    // gate opened, the night street through the front door otherwise.
    for (bool gateOpened : {false, true}) {
        support::GameHarness h(RE_ASSETS_DIR, "ending2");
        ASSERT_TRUE(h.started());
        h.setFlags({81});
        if (gateOpened) h.setFlags({120, 121});
        h.frames(2);
        auto* front = h.engine().findAnyObject("Ending2FrontDoor");
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->activeSelf(), !gateOpened) << gateOpened;
    }
}

}  // namespace
