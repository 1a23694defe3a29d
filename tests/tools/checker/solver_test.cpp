#include <gtest/gtest.h>

#include "game/register.hpp"
#include "tests/support/harness.hpp"
#include "tools/checker/solver.hpp"

namespace {

tools::SolverResult solve(const std::string& fixture, std::size_t threads = 0) {
    engine::Registry registry;
    game::registerGame(registry);
    tools::SolverOptions options;
    options.threads = threads;
    return tools::solveRoom(support::fixture(fixture), registry, options);
}

TEST(Solver, FindsTheShortestWayToEachEnding) {
    auto r = solve("solver/good");
    ASSERT_TRUE(r.ran) << r.failure;
    ASSERT_EQ(r.endings.size(), 2u);
    EXPECT_EQ(r.endings[0].first, "ending1");
    EXPECT_EQ(r.endings[0].second, (std::vector<std::string>{"V1_ToDoor", "V4_Exit"}));
    EXPECT_EQ(r.endings[1].first, "ending2");
    // Taking the notebook opens its close-up over view 5, where the garden exit is; the
    // close-up covers the room until it is closed.
    EXPECT_EQ(r.endings[1].second,
              (std::vector<std::string>{"V1_ToBench", "V2_Notebook", "CloseUpClose", "V5_Garden"}));
    EXPECT_EQ(r.deadEnds, 0u);
    EXPECT_FALSE(r.truncated);
}

TEST(Solver, ReportsWhatNoPlayReaches) {
    auto r = solve("solver/good");
    ASSERT_TRUE(r.ran) << r.failure;
    EXPECT_EQ(std::count(r.unreachedViews.begin(), r.unreachedViews.end(), 3), 1);
    EXPECT_EQ(std::count(r.unreachedViews.begin(), r.unreachedViews.end(), 5), 0);
    // The notebook's close-up opens at its pick-up; its second page through the close-up.
    EXPECT_EQ(std::count(r.unreachedCloseUps.begin(), r.unreachedCloseUps.end(), "ITEM10_1"), 0);
    EXPECT_EQ(std::count(r.unreachedCloseUps.begin(), r.unreachedCloseUps.end(), "ITEM10_2"), 0);
    EXPECT_EQ(std::count(r.unreachedCloseUps.begin(), r.unreachedCloseUps.end(), "ITEM1_1"), 1);
}

TEST(Solver, FindsADeadEndAndShowsHowToGetThere) {
    auto r = solve("solver/trap");
    ASSERT_TRUE(r.ran) << r.failure;
    EXPECT_GT(r.deadEnds, 0u);
    ASSERT_FALSE(r.deadEndExample.empty());
    EXPECT_EQ(r.deadEndExample.back(), "V1_Hole");
    EXPECT_EQ(std::count(r.unusedSpots.begin(), r.unusedSpots.end(), "V3_Nothing"), 1)
        << "its only tap changes nothing";
}

// The way to the first ending starts at a door under a curtain; two more buttons to the same
// place are hidden or lie outside the canvas. A finger reaches none of them.
TEST(Solver, TapsOnlyWhatAFingerReaches) {
    auto r = solve("solver/covered");
    ASSERT_TRUE(r.ran) << r.failure;
    for (const char* spot : {"V1_ToDoor", "V1_Hidden", "V1_Far"})
        EXPECT_EQ(std::count(r.unreachableSpots.begin(), r.unreachableSpots.end(), spot), 1)
            << spot;
    EXPECT_EQ(std::count(r.unreachableSpots.begin(), r.unreachableSpots.end(), "V1_ToBench"), 0);
    EXPECT_EQ(std::count(r.unreachedViews.begin(), r.unreachedViews.end(), 4), 1);
    ASSERT_EQ(r.endings.size(), 1u);
    EXPECT_EQ(r.endings[0].first, "ending2");
}

// The garden gate of this room is a way out only once the notebook is taken: before, its
// button is hidden and takes no taps. The search taps it only where it shows.
TEST(Solver, TapsAButtonThatFollowsTheFlagsOnlyWhileItShows) {
    auto r = solve("solver/gate");
    ASSERT_TRUE(r.ran) << r.failure;
    EXPECT_EQ(std::count(r.unreachableSpots.begin(), r.unreachableSpots.end(), "V1_Gate"), 0);
    ASSERT_EQ(r.endings.size(), 2u);
    EXPECT_EQ(r.endings[1].first, "ending2");
    EXPECT_EQ(r.endings[1].second,
              (std::vector<std::string>{"V1_ToBench", "V2_Notebook", "CloseUpClose", "V5_Back",
                                        "V1_Gate"}));
}

// The states of a step are shared out among threads; what comes out must not depend on how.
TEST(Solver, GivesTheSameAnswerOnAnyNumberOfThreads) {
    auto one = solve("solver/trap", 1);
    auto three = solve("solver/trap", 3);
    ASSERT_TRUE(one.ran && three.ran);
    EXPECT_EQ(one.states, three.states);
    EXPECT_EQ(one.endings, three.endings);
    EXPECT_EQ(one.deadEnds, three.deadEnds);
    EXPECT_EQ(one.deadEndExample, three.deadEndExample);
    EXPECT_EQ(one.unusedSpots, three.unusedSpots);
}

}  // namespace
