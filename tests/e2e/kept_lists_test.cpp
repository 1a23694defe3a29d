// The engine keeps its lists of components and of the UI's draw items from frame to frame and
// makes them anew only when something marks a change. Played through both committed
// walkthroughs by taps, every tick and every frame's listing also makes each list afresh and
// compares: a change that no mark reports shows up as a stale list, at the tick it happens.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/harness.hpp"

namespace {

std::string walkthrough(const std::string& ending) {
    std::ifstream in(std::string(RE_SOURCE_DIR) + "/tests/walkthroughs/" + ending + ".jsonl");
    return {std::istreambuf_iterator<char>(in), {}};
}

class KeptLists : public ::testing::TestWithParam<const char*> {};

TEST_P(KeptLists, EqualFreshOnesAtEveryTickOfAWalkthroughAndLeaveTheTraceAsItWas) {
    const std::string script = walkthrough(GetParam());
    ASSERT_GT(script.size(), 1000u);
    support::GameHarness checked(RE_ASSETS_DIR), plain(RE_ASSETS_DIR);
    ASSERT_TRUE(checked.started() && plain.started());
    checked.engine().setCheckKeptLists(true);
    checked.run(script);
    plain.run(script);
    ASSERT_EQ(checked.engine().sceneName(), GetParam());
    const auto errors = checked.errors();
    EXPECT_TRUE(errors.empty()) << errors.size() << " stale, the first: " << errors.front();
    EXPECT_EQ(checked.effects(), plain.effects());
    // The lists were kept indeed: most frames list nothing anew.
    const auto& builds = checked.engine().listBuilds();
    const auto frames = checked.engine().frame();
    EXPECT_LT(builds.drawItems * 2, frames);
    EXPECT_LT(builds.updating * 4, frames);
}

INSTANTIATE_TEST_SUITE_P(BothEndings, KeptLists, ::testing::Values("ending1", "ending2"));

}  // namespace
