// The committed walkthroughs (tests/walkthroughs, written by `roomescape check --walkthroughs`)
// played from a first start, through taps on scene objects only, to both endings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/harness.hpp"

namespace {

// Gives the script's lines in order, blank ones left out. A file that cannot be opened gives an
// empty list, so both tests check the size before they play.
std::vector<std::string> lines(const std::string& ending) {
    std::ifstream in(std::string(RE_SOURCE_DIR) + "/tests/walkthroughs/" + ending + ".jsonl");
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Takes the lines from "from" up to but not including "to", each ended by a newline. A "to" past
// the end is cut short: of 3 lines, 1 to 9 gives the last two.
std::string join(const std::vector<std::string>& ls, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to && i < ls.size(); ++i)
        s += ls[i] + "\n";
    return s;
}

class Walkthrough : public ::testing::TestWithParam<const char*> {};

TEST_P(Walkthrough, ReachesItsEndingWithBothBannersHiddenAtTheExit) {
    const std::string ending = GetParam();
    auto script = lines(ending);
    ASSERT_GT(script.size(), 20u) << "run: roomescape check --walkthroughs tests/walkthroughs";
    support::GameHarness h(RE_ASSETS_DIR);
    ASSERT_TRUE(h.started());
    h.run(join(script, 0, script.size()));
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    auto fx = h.effects({"scene", "ad", "sound"});
    auto at = std::find(fx.begin(), fx.end(), "scene " + ending);
    ASSERT_NE(at, fx.end()) << "the play never reached " << ending;
    // Just before the fade to the ending: the top banner hidden, then the bottom one, then the
    // exit's sound.
    std::vector<std::string> before;
    // A search with rfind from position 0 can match only at the start, so this keeps the banner
    // hides and the sounds that come before the ending's scene, in their order.
    for (auto it = fx.begin(); it != at; ++it)
        if (it->rfind("ad banner hide", 0) == 0 || it->rfind("sound", 0) == 0)
            before.push_back(*it);
    // Fewer than three entries would make the indexes below wrap round, so the test stops here.
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(before[before.size() - 3], "ad banner hide top");
    EXPECT_EQ(before[before.size() - 2], "ad banner hide bottom");
    EXPECT_TRUE(before.back() == "sound 24" || before.back() == "sound 21") << before.back();
}

INSTANTIATE_TEST_SUITE_P(BothEndings, Walkthrough, ::testing::Values("ending1", "ending2"));

// A newcomer's play by finger taps at points only (no object named, no drop-down set): the
// country screen as it opens, then the room, out by the garden gate once the wax has melted,
// from the view of the gate itself.
TEST(NewcomerPlay, LeavesThroughTheOpenGardenGateFromTheGatesOwnView) {
    auto script = lines("newcomer-gate");
    ASSERT_GT(script.size(), 20u);
    for (auto& l : script)
        ASSERT_TRUE(l.find("\"object\"") == std::string::npos &&
                    l.find("\"field\"") == std::string::npos)
            << "taps at points only: " << l;
    support::GameHarness h(RE_ASSETS_DIR);
    ASSERT_TRUE(h.started());
    h.run(join(script, 0, script.size()));
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    auto fx = h.effects({"scene", "move", "sound", "flag"});
    auto at = std::find(fx.begin(), fx.end(), "scene ending2");
    ASSERT_NE(at, fx.end()) << "the play never reached ending2";
    // The room strip last showed view 100, the gate standing open, and the way out played the
    // second exit's sound.
    std::string lastView, lastSound;
    bool gateOpen = false;
    for (auto it = fx.begin(); it != at; ++it) {
        if (it->rfind("move PanelRooms ", 0) == 0) lastView = *it;
        if (it->rfind("sound ", 0) == 0) lastSound = *it;
        gateOpen = gateOpen || *it == "flag 120=1";
    }
    EXPECT_TRUE(gateOpen);
    EXPECT_EQ(lastView, "move PanelRooms -247500,0,0");
    EXPECT_EQ(lastSound, "sound 21");
}

TEST(WalkthroughSave, ASaveMidwayAndAContinueRestoreTheFlags) {
    auto script = lines("ending1");
    ASSERT_GT(script.size(), 40u);
    support::GameHarness h(RE_ASSETS_DIR);
    // The half is rounded down: of 41 lines, the first 20 are played.
    h.run(join(script, 0, script.size() / 2));
    h.run(R"({"do":"tap","object":"MenuButton"}
{"do":"wait","seconds":1}
{"do":"tap","object":"MenuSave"}
{"do":"frames","n":2})");
    // Copied after the save and before the way back to the title, so it holds what the continue
    // has to bring back.
    std::array<bool, 256> saved{};
    for (int i = 0; i < 256; ++i)
        saved[i] = h.flag(i);
    int progress = 0;
    // Each flag adds 0 or 1. At least three must be set, or the comparison below could pass on a
    // nearly untouched game.
    for (int i = 78; i <= 125; ++i)
        progress += saved[i];
    ASSERT_GE(progress, 3) << "the first half of the walkthrough makes progress";
    h.run(R"({"do":"tap","object":"MenuTitleButton"}
{"do":"tap","object":"Title1Yes"}
{"do":"wait","seconds":5}
{"do":"tap","object":"ContinueButton"}
{"do":"wait","seconds":5})");
    ASSERT_EQ(h.engine().sceneName(), "room1");
    for (int i = 0; i < 256; ++i)
        if (i < 11 || i > 20) {
            // Flags 11 to 20 are left out, so 246 of the 256 are compared.
            EXPECT_EQ(h.flag(i), saved[i]) << "flag " << i;
        }
}

}  // namespace
