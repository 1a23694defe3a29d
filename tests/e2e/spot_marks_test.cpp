// The "show spots" setting on the shipped room: off at first, switched from the hint window,
// kept in the store for the next visit, and never in the way of a tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/world/engine.hpp"
#include "tests/support/harness.hpp"

namespace {

// Plays two visits over one store file, each with its own harness, and judges the setting by
// counting marks after every switch. A mark is an object whose name ends in "Mark" and holds
// "Spot" somewhere. The count reads each mark's own active flag, not activeInHierarchy, so one
// call covers the marks of views that are not on display. The number found goes to total,
// overwriting what was there.
int marksShown(support::GameHarness& h, int& total) {
    int shown = 0;
    total = 0;
    for (auto& o : h.engine().objects()) {
        const std::string& n = o->name();
        if (n.size() > 4 && n.ends_with("Mark") && n.find("Spot") != std::string::npos) {
            ++total;
            shown += o->activeSelf() ? 1 : 0;
        }
    }
    return shown;
}

constexpr const char* kOpenRoom = R"({"do":"wait","seconds":1}
{"do":"call","op":"MovesWindow.CloseStory"}
{"do":"call","op":"MovesWindow.CloseHowtoplay"}
{"do":"wait","seconds":1})";

TEST(ShowSpots, OffAtFirstSwitchedFromTheHintWindowAndKeptForTheNextVisit) {
    auto dir = std::filesystem::temp_directory_path() / "roomescape-spot-marks";
    // A store left by an interrupted run could carry the setting in already, and the first visit
    // must start with it off.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto store = dir / "store.sqlite3";
    {
        support::GameHarness h(RE_ASSETS_DIR, "room1", store);
        ASSERT_TRUE(h.started());
        h.run(kOpenRoom);
        int total = 0;
        EXPECT_EQ(marksShown(h, total), 0);
        EXPECT_EQ(total, 171) << "every spot of the 125 views and 41 close-ups has its mark";
        h.tap("HintButton");
        h.run(R"({"do":"wait","seconds":1})");
        h.tap("HintSpots");
        h.frames(2);
        EXPECT_EQ(marksShown(h, total), total);
        EXPECT_EQ(h.effects({"store"}).back(), "store showSpots=1");
    }
    {
        support::GameHarness h(RE_ASSETS_DIR, "room1", store);
        h.run(kOpenRoom);
        int total = 0;
        // EXPECT_EQ takes both arguments by reference, so total is compared after the call has
        // filled it, not as the 0 it starts with.
        EXPECT_EQ(marksShown(h, total), total) << "the setting outlives the visit";
        // Marked, the first view's bench still takes a finger's tap.
        h.clearTrace();
        h.run(R"({"do":"tap","x":540,"y":1112}
{"do":"wait","seconds":1})");
        EXPECT_FALSE(h.effects({"move"}).empty()) << "the tap on the bench did nothing";
        h.run(R"({"do":"call","op":"Moves.STAGE001"}
{"do":"wait","seconds":1})");
        h.tap("HintButton");
        h.run(R"({"do":"wait","seconds":1})");
        h.tap("HintSpots");
        h.frames(2);
        EXPECT_EQ(marksShown(h, total), 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
