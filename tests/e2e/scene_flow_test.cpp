// The shipped game from its first start: the real scenes, pictures and sounds of the build's
// data folder, played through the headless runner as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/countries_flags.hpp"
#include "game/register.hpp"
#include "game/state/fade_manager.hpp"
#include "tests/support/harness.hpp"
#include "tools/checker/checker.hpp"
#include "tools/checker/solver.hpp"

namespace {

using support::GameHarness;

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string wait(double seconds) {
    return R"({"do":"wait","seconds":)" + std::to_string(seconds) + "}";
}

TEST(ShippedContent, PassesTheContentCheck) {
    engine::Registry registry;
    game::registerGame(registry);
    auto report = tools::checkContent(RE_ASSETS_DIR, registry);
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST(SceneFlow, FirstStartThroughConsentTitleRoomAndBack) {
    support::TempDir dir;
    const auto store = dir.path() / "store.db";
    {
        GameHarness h(RE_ASSETS_DIR, "", store);
        ASSERT_TRUE(h.started());
        h.run(wait(1.9));
        EXPECT_EQ(h.effects({"scene"}), std::vector<std::string>{"scene splash"});
        h.run(wait(0.3));
        EXPECT_EQ(h.effects({"scene"}), (std::vector<std::string>{"scene splash", "scene gdpr"}));

        const int japan = static_cast<int>(game::CountriesFlags::CountriesNames::JP);
        h.clearTrace();
        h.run(R"({"do":"choose","field":"Example.CountryList","index":)" + std::to_string(japan) +
              "}");
        h.tap("SelectButton");
        h.run(wait(7));
        auto after = h.effects({"scene", "store", "active"});
        EXPECT_TRUE(has(after, "store gd000=1")) << testing::PrintToString(after);
        EXPECT_TRUE(has(after, "store gd001=0")) << testing::PrintToString(after);
        EXPECT_FALSE(has(after, "show GDAD")) << "Japan lies outside the consent region";
        EXPECT_TRUE(has(after, "scene title")) << testing::PrintToString(after);

        h.clearTrace();
        h.tap("NewGameButton");
        h.run(wait(5));
        auto room = h.effects({"scene", "move"});
        EXPECT_TRUE(has(room, "scene room1")) << testing::PrintToString(room);
        EXPECT_TRUE(has(room, "move storywindow 0,0,0 in 0")) << testing::PrintToString(room);

        // The two windows of a new game closed, then menu, back to the title, yes.
        h.tap("StoryCloseButton");
        h.frames(2);
        h.tap("HowtoCloseButton");
        h.run(wait(1));
        h.clearTrace();
        h.tap("MenuButton");
        h.run(wait(1));
        h.tap("MenuTitleButton");
        h.frames(2);
        h.tap("Title1Yes");
        h.run(wait(5));
        EXPECT_TRUE(has(h.effects({"scene"}), "scene title"));
        EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
    }
    // The answer was stored: the next start goes from the splash straight to the title.
    GameHarness again(RE_ASSETS_DIR, "", store);
    ASSERT_TRUE(again.started());
    again.run(wait(2.5));
    EXPECT_EQ(again.effects({"scene"}), (std::vector<std::string>{"scene splash", "scene title"}));
}

TEST(SceneFlow, EveryEndingLeadsBackToTheTitle) {
    for (const char* ending : {"ending1", "ending2"}) {
        SCOPED_TRACE(ending);
        GameHarness h(RE_ASSETS_DIR, ending);
        ASSERT_TRUE(h.started());
        // The buttons lie under the cover for the first seconds.
        h.run(wait(7));
        h.clearTrace();
        h.tap("TitleButton");
        h.run(wait(6));
        auto lines = h.effects({"scene", "ad"});
        EXPECT_TRUE(has(lines, "scene title")) << testing::PrintToString(lines);
        EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
    }
}

TEST(SceneFlow, EverySceneLoadsWithoutErrors) {
    for (const char* scene : {"gdpr", "title", "room1", "ending1", "ending2"}) {
        SCOPED_TRACE(scene);
        GameHarness h(RE_ASSETS_DIR, scene);
        ASSERT_TRUE(h.started());
        h.frames(120);
        auto scenes = h.effects({"scene"});
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), std::string("scene ") + scene);
        EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
        if (std::string(scene) == "room1") {
            EXPECT_TRUE(has(h.effects({"active"}), "hide NowLoading")) << "the overlay must go";
        }
    }
}

TEST(SceneFlow, OfflineTheIndicatorBlinksWhereTheSceneHasOne) {
    for (const char* scene : {"title", "room1", "ending1", "ending2"}) {
        SCOPED_TRACE(scene);
        GameHarness h(RE_ASSETS_DIR, scene);
        ASSERT_TRUE(h.started());
        h.frames(2);
        h.run(R"({"do":"set","network":false})");
        h.run(wait(2.5));
        EXPECT_TRUE(h.flag(0));
        EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
        EXPECT_TRUE(has(h.effects({"active"}), "show NetworkWindow"));
    }
}

// How long the game may go without a frame (the desktop loop sleeps that long): until input on
// a still title or room, until the light's next blink while offline, not at all while the
// fader runs.
TEST(SceneFlow, TheGameTellsHowLongItStaysStill) {
    for (const char* scene : {"title", "room1"}) {
        SCOPED_TRACE(scene);
        GameHarness h(RE_ASSETS_DIR, scene);
        ASSERT_TRUE(h.started());
        h.run(wait(3));
        EXPECT_GE(h.engine().stillFor(), engine::Component::kStill);
        h.run(R"({"do":"set","network":false})");
        h.run(wait(2.5));
        ASSERT_TRUE(h.flag(0));
        const double still = h.engine().stillFor();
        EXPECT_GT(still, 0);
        EXPECT_LE(still, 1.0);
    }
    GameHarness h(RE_ASSETS_DIR, "title");
    ASSERT_TRUE(h.started());
    h.run(wait(3));
    game::FadeManager::Instance(h.engine())->LoadLevel("room1", 1);
    h.frames(1);
    EXPECT_EQ(h.engine().stillFor(), 0);
}

}  // namespace

namespace {

// The whole room searched: both endings reachable from a new game, every view, close-up and
// spot of the room reachable by some play, and no state from which the endings are lost.
TEST(RoomSolver, BothEndingsReachableEverythingUsedNoDeadEnd) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a million states: searched in the optimised build";
#endif
    engine::Registry registry;
    game::registerGame(registry);
    auto r = tools::solveRoom(RE_ASSETS_DIR, registry);
    ASSERT_TRUE(r.ran) << r.failure;
    EXPECT_FALSE(r.truncated);
    std::set<std::string> endings;
    for (auto& [name, taps] : r.endings)
        endings.insert(name);
    EXPECT_EQ(endings, (std::set<std::string>{"ending1", "ending2"}));
    EXPECT_EQ(r.deadEnds, 0u);
    EXPECT_TRUE(r.unreachedViews.empty());
    EXPECT_TRUE(r.unreachedCloseUps.empty());
    EXPECT_TRUE(r.unusedSpots.empty()) << r.unusedSpots.front();
    // The open garden gate's own view leads out: a finger reaches its way through, and some
    // play taps it (no spot is unused).
    EXPECT_EQ(std::count(r.unreachableSpots.begin(), r.unreachableSpots.end(), "View100Spot2"), 0);
}

}  // namespace
