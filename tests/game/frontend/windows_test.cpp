// The room scene's windows, the menu's save, the links and the quit dialog.
#include <gtest/gtest.h>

#include "engine/store/store.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using support::GameHarness;
using Lines = std::vector<std::string>;

// Works the room scene's windows by operation name or by finger and compares the trace lines they
// leave. This helper keeps only the moves of Story and Howto, so that the tests of the scene's
// start are not disturbed by others. The Windows fixture runs the first frame and clears the
// trace, so its tests begin with both of those windows in place. Tests that tap inside another
// window bring it in with open first.
std::vector<std::string> windowMoves(const GameHarness& h) {
    auto moves = h.effects({"move"});
    std::erase_if(moves, [](const std::string& m) {
        return !m.starts_with("move Story") && !m.starts_with("move Howto");
    });
    return moves;
}

TEST(WindowsAtStart, NewGameShowsInstructionsAndStoryWithoutSound) {
    GameHarness h(kFixture, "room1");
    h.frames(1);
    EXPECT_EQ(windowMoves(h), (Lines{"move Howto 0,0,0 in 0", "move Story 0,0,0 in 0"}));
    EXPECT_TRUE(h.effects({"sound"}).empty());
    EXPECT_FALSE(h.engine().findAnyObject("seikou")->activeSelf());
    EXPECT_FALSE(h.engine().findAnyObject("NetworkWindow")->activeSelf());
}

TEST(WindowsAtStart, EachClosedWindowStaysAwayInALaterVisit) {
    struct Case {
        std::initializer_list<int> flags;
        Lines moves;
    };
    // Flag 147 records that the story was closed and 148 the instructions, so each flag alone
    // leaves the other window to come in, and both leave none.
    const Case cases[] = {
        {{147}, {"move Howto 0,0,0 in 0"}},
        {{148}, {"move Story 0,0,0 in 0"}},
        {{147, 148}, {}},
    };
    for (const auto& c : cases) {
        GameHarness h(kFixture, "room1");
        // The flags must be set before the first frame, because that is when the windows are moved
        // in.
        h.setFlags(c.flags);
        h.frames(1);
        EXPECT_EQ(windowMoves(h), c.moves);
    }
}

TEST(WindowsAtStart, ContinuedGameThatSavedBothClosesShowsNeither) {
    GameHarness h(kFixture, "title");
    h.run(R"({"do":"store","values":{"flag147":1,"flag148":1}})");
    h.frames(1);
    h.tap("ContinueButton");
    h.run(R"({"do":"wait","seconds":2.2})");
    // Asserted first, since an empty list of moves would prove nothing if the room had not been
    // reached.
    ASSERT_EQ(front::scenes(h), (Lines{"scene splash", "scene title", "scene room1"}));
    EXPECT_TRUE(windowMoves(h).empty());
}

class Windows : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "room1"};
    void SetUp() override {
        h.frames(1);
        h.clearTrace();
    }
    // Dereferences the lookup, so the name must belong to an object of the scene; a hidden one is
    // found too.
    engine::GameObject& object(const char* name) { return *h.engine().findAnyObject(name); }
    // Brings a window in as its button would, so that a finger reaches what lies on it.
    void open(const std::string& op) {
        h.call("MovesWindow." + op);
        // Outlasts the 0.8 second slide. The trace is cleared after it so that the opening's own
        // sound and move do not count as the test's.
        h.run(R"({"do":"wait","seconds":0.9})");
        h.clearTrace();
    }
};

TEST_F(Windows, EachOperationSetsItsFlagPlaysEightAndMovesItsWindow) {
    struct Case {
        const char* op;
        Lines effects;
    };
    // The order within a case matters: flag, then sound, then move. Only the two closes that a
    // later visit must remember set a flag, and only the story moves in 0 seconds.
    const Case cases[] = {
        {"CloseStory", {"flag 147=1", "sound 8", "move Story -7500,0,0 in 0"}},
        {"OpenHowtoplay", {"sound 8", "move Howto 0,0,0 in 0.8"}},
        {"CloseHowtoplay", {"flag 148=1", "sound 8", "move Howto -3000,0,0 in 0.8"}},
        {"MenuOpen", {"sound 8", "move Menu 0,0,0 in 0.8"}},
        {"MenuClose", {"sound 8", "move Menu 3000,0,0 in 0.8"}},
        {"SNSOpen", {"sound 8", "move SNS 0,0,0 in 0.8"}},
        {"SNSClose", {"sound 8", "move SNS -6500,0,0 in 0.8"}},
        {"HintOpen", {"sound 8", "move Hint 0,0,0 in 0.8"}},
        {"HintClose", {"sound 8", "move Hint -9000,0,0 in 0.8"}},
        {"CreditsOpen", {"sound 8", "move Credits 0,0,0 in 0.8"}},
        {"CreditsClose", {"sound 8", "move Credits -11000,0,0 in 0.8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        h.clearTrace();
        // No wait is needed between cases: a move's line gives its target and duration when the
        // slide begins.
        h.call(std::string("MovesWindow.") + c.op);
        EXPECT_EQ(h.effects({"flag", "sound", "move", "active"}), c.effects);
    }
}

TEST_F(Windows, StoryLeavesAtOnceAndInstructionsSlideAwayOverPointEightSeconds) {
    h.tap("CloseStoryButton");
    EXPECT_EQ(object("Story").localPosition().x, -7500);
    h.tap("CloseHowtoButton");
    h.run(R"({"do":"wait","seconds":0.4})");
    float x = object("Howto").localPosition().x;
    // Halfway through the slide only the bounds are checked, so the test does not depend on the
    // easing. The second wait brings the total to 0.85 seconds, past the 0.8, where x must be
    // exactly -3000.
    EXPECT_LT(x, 0);
    EXPECT_GT(x, -3000);
    h.run(R"({"do":"wait","seconds":0.45})");
    EXPECT_EQ(object("Howto").localPosition().x, -3000);
}

TEST_F(Windows, SaveStoresAll256FlagsAsOneAndZeroThenShowsTheNotice) {
    open("MenuOpen");
    h.setFlags({0, 3, 90, 255});
    h.clearTrace();
    h.tap("SaveButton");
    auto lines = h.effects({"store", "commit", "sound", "active"});
    // 256 flags, the flagsum line, the commit, the sound and the notice make 260. The commit
    // counts 257 values, the flags and flagsum.
    ASSERT_EQ(lines.size(), 260u);
    for (int i = 0; i < 256; ++i) {
        bool on = i == 0 || i == 3 || i == 90 || i == 255;
        // Flags are stored in ascending order, so the line's index is the flag's number.
        EXPECT_EQ(lines[i], "store " + game::gameFlagKey(i) + "=" + (on ? "1" : "0"));
    }
    EXPECT_TRUE(lines[256].starts_with("store flagsum="));
    EXPECT_EQ((Lines{lines.begin() + 257, lines.end()}),
              (Lines{"commit 257", "sound 0", "show seikou"}));
    // A second save stores again, with the first kept beside it as the previous save; the
    // notice stays until the menu closes.
    h.clearTrace();
    h.tap("SaveButton");
    EXPECT_EQ(h.effects({"commit", "active"}), (Lines{"commit 266"}));
    h.tap("MenuCloseButton");
    EXPECT_FALSE(object("seikou").activeSelf());
}

TEST_F(Windows, AFailedSaveIsNeitherHeardNorShownAsSavedAndSaysSo) {
    // The game's own store backend, so setFailing acts on its next save. The cast to a reference
    // throws if the harness uses another backend, which fails the test.
    auto& backend = dynamic_cast<engine::MemoryStoreBackend&>(h.engine().store().backend());
    open("MenuOpen");
    h.tap("SaveButton");
    // The first save must have shown its notice, or the failing one would have nothing to hide.
    ASSERT_TRUE(object("seikou").activeSelf());
    backend.setFailing(true);
    h.clearTrace();
    h.tap("SaveButton");
    EXPECT_EQ(h.effects({"commit", "sound", "active"}), (Lines{"hide seikou", "show shippai"}))
        << "no save sound, no \"Saved!\"";
    EXPECT_FALSE(h.errors().empty()) << "the store says why";
    backend.setFailing(false);
    h.clearTrace();
    h.tap("SaveButton");
    // Again 266 values, as for any save that follows a good one: the failed attempt has not
    // removed the first save.
    EXPECT_EQ(h.effects({"commit", "sound", "active"}),
              (Lines{"commit 266", "sound 0", "show seikou", "hide shippai"}));
    h.tap("MenuCloseButton");
    EXPECT_FALSE(object("shippai").activeSelf());
}

TEST_F(Windows, LinksOpenTheirPages) {
    struct Case {
        const char* window;
        const char* button;
        const char* page;
    };
    const Case cases[] = {
        {"MenuOpen", "ForumButton", "https://example.org/fixture/forum"},
        {"MenuOpen", "VideoButton", "https://example.org/fixture/video"},
        {"SNSOpen", "TwitterButton", "https://example.org/fixture/twitter"},
        {"SNSOpen", "FacebookButton", "https://example.org/fixture/facebook"},
        {"SNSOpen", "GamesButton", "https://example.com/fixture/developer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // No case closes its window, so the SNS buttons are tapped with Menu already brought in.
        open(c.window);
        h.tap(c.button);
        // With no kinds given, effects returns every line, so a link may do nothing besides
        // opening its page: no sound, no move.
        EXPECT_EQ(h.effects(), (Lines{std::string("open ") + c.page}));
    }
}

TEST(QuitDialog, BackKeyBringsItOnlyOnAndroid) {
    struct Case {
        const char* platform;
        Lines moves;
    };
    // An empty list means the key must leave no move at all on that platform.
    const Case cases[] = {
        {"Android", {"move End1 0,0,0 in 0"}},
        {"LinuxPlayer", {}},
        {"IPhonePlayer", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        GameHarness h(kFixture, "room1");
        h.run(std::string(R"({"do":"set","platform":")") + c.platform + "\"}");
        h.frames(2);
        h.clearTrace();
        h.frames(3);
        EXPECT_TRUE(h.effects({"move"}).empty()) << "no press, no dialog";
        h.run(R"({"do":"key","key":"back"})");
        h.frames(2);
        EXPECT_EQ(h.effects({"move"}), c.moves);
    }
}

TEST(QuitDialog, NoHidesItAndYesQuits) {
    GameHarness h(kFixture, "room1");
    h.run(R"({"do":"set","platform":"Android"})");
    h.run(R"({"do":"key","key":"back"})");
    h.frames(1);
    h.clearTrace();
    h.tap("QuitNo");
    EXPECT_EQ(h.effects(), (Lines{"move End1 4500,0,0 in 0"}));
    // QuitNo has put the dialog off the canvas, so the key is pressed again to bring QuitYes
    // within reach.
    h.run(R"({"do":"key","key":"back"})");
    h.frames(1);
    h.clearTrace();
    h.tap("QuitYes");
    EXPECT_EQ(h.effects(), (Lines{"quit"}));
}

}  // namespace
