// Pictures that follow flag conditions (FlagShown), and the answers a spot gives while it does
// nothing: both read their conditions from the scene and name a bad one with its file, object and
// field.
#include <gtest/gtest.h>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

// True only for the object's own active switch; the name must exist in the scene, since the result
// of the search is used at once.
bool shown(support::GameHarness& h, const char* name) {
    return h.engine().findAnyObject(name)->activeSelf();
}

// The Lamp follows flag 112 and the Gate flag 90. Both start hidden with no flag set, then take
// turns showing.
TEST(FlagShownConditions, EachPictureShowsExactlyWhileItsConditionHolds) {
    support::GameHarness h("flag_conditions", "room1");
    ASSERT_TRUE(h.started());
    h.frames(1);
    EXPECT_FALSE(shown(h, "Lamp"));
    EXPECT_FALSE(shown(h, "Gate"));
    h.setFlags({112});
    // A flag change is not seen until a frame has run, so each change here is followed by one
    // before the pictures are checked.
    h.frames(1);
    EXPECT_TRUE(shown(h, "Lamp")) << "from the frame after the flag changed";
    EXPECT_FALSE(shown(h, "Gate"));
    // Flag 112 is cleared by hand before 90 is set, so a single frame has to hide one picture and
    // show the other.
    h.flagManager().flags[112] = false;
    h.setFlags({90});
    h.frames(1);
    EXPECT_FALSE(shown(h, "Lamp")) << "and back again";
    EXPECT_TRUE(shown(h, "Gate"));
}

TEST(FlagShownConditions, ABadConditionIsNamedWithItsFileObjectAndField) {
    support::GameHarness h("flag_conditions", "room1");
    ASSERT_TRUE(h.started());
    h.frames(1);
    auto errors = h.errors();
    // Looks for the text anywhere inside a logged error, so words around it do not matter but its
    // own wording must match exactly.
    auto has = [&](const std::string& text) {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(
        R"(scenes/room1.json: object "Follow": FlagShown.conditions: entry 2: "!90 5x" is not a condition)"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(has(
        R"(scenes/room1.json: object "Switch": TapAnswer.idleWhen: condition 2: names no flag)"))
        << ::testing::PrintToString(errors);
}

TEST(TapAnswer, SaysItsWordsOnlyWhileTheSpotIsIdleAndTheStripClearsAfterItsTime) {
    support::GameHarness h("flag_conditions", "room1");
    ASSERT_TRUE(h.started());
    h.frames(1);
    // Reads as empty while the band is hidden, whatever words its text object still holds.
    auto words = [&] {
        auto* band = h.engine().findAnyObject("Band");
        return band->activeSelf()
                   ? h.engine().findAnyObject("Words")->getComponent<engine::Text>()->text.get()
                   : std::string();
    };
    EXPECT_EQ(words(), "");
    h.run(R"({"do":"tap","x":540,"y":1260})");
    EXPECT_EQ(words(), "No power.");
    // The three seconds must outlast the strip's time, or the words would still be there.
    h.run(R"({"do":"wait","seconds":3})");
    EXPECT_EQ(words(), "");
    h.setFlags({112});
    // The same point is tapped as before, so flag 112 is the one thing that can silence the
    // answer.
    h.run(R"({"do":"tap","x":540,"y":1260})");
    EXPECT_EQ(words(), "") << "with power the switch acts and says nothing";
}

}  // namespace
