// The title screen's new game and continue, the return-to-title dialog and the privacy link.
#include <gtest/gtest.h>

#include "game/frontend/moves_title.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using front::scenes;
using front::trueFlags;
using support::GameHarness;
using Lines = std::vector<std::string>;

// Taps named controls and compares the harness's trace lines, picked by kind, with the exact list
// expected, order included. Tests that call clearTrace see only what follows it; the others also
// see the scenes passed on the way to the title. Fades are checked by waiting past their length,
// and for the return to the title also just short of it.
class Title : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "title"};
    void SetUp() override { h.frames(1); }
};

TEST_F(Title, NewGameClearsEveryFlagAndFadesToTheRoomsOnce) {
    h.setFlags({5, 147, 200});
    h.clearTrace();
    h.tap("NewGameButton");
    // Only flags that were on leave a line, so clearing all 256 shows as three.
    EXPECT_EQ(h.effects({"flag", "sound"}),
              (Lines{"flag 5=0", "flag 147=0", "flag 200=0", "sound 2"}));
    // The component is already gone when the tap has been handled, and the two further taps below
    // add no second sound.
    EXPECT_EQ(h.engine().findFirst<game::MovesTitle>(), nullptr);
    h.tap("NewGameButton");
    h.tap("ContinueButton");
    EXPECT_EQ(h.effects({"sound"}), (Lines{"sound 2"}));
    h.run(R"({"do":"wait","seconds":2.1})");
    EXPECT_EQ(scenes(h), (Lines{"scene room1"}));
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST_F(Title, ContinueLoadsAll256FlagsFromTheStore) {
    h.run(R"({"do":"store","values":{"flag003":1,"flag147":5,"flag148":-2,"flag200":0}})");
    h.setFlags({10, 200});
    h.clearTrace();
    h.tap("ContinueButton");
    // Every nonzero stored value counts as on, so 5 and -2 do too. Flags 10 and 200 were on before
    // and must go off: 10 has no entry in the store and 200 has a 0.
    EXPECT_EQ(trueFlags(h), (std::vector<int>{3, 147, 148}));
    EXPECT_EQ(h.effects({"sound"}), (Lines{"sound 2"}));
    EXPECT_EQ(h.engine().findFirst<game::MovesTitle>(), nullptr);
    EXPECT_TRUE(h.effects({"store", "commit"}).empty()) << "loading writes nothing";
}

TEST(TitleContinue, WithAnEmptyStoreEqualsANewGame) {
    for (const char* button : {"NewGameButton", "ContinueButton"}) {
        SCOPED_TRACE(button);
        GameHarness h(kFixture, "title");
        h.frames(1);
        h.setFlags({1, 2, 147, 255});
        h.tap(button);
        EXPECT_TRUE(trueFlags(h).empty());
        h.run(R"({"do":"wait","seconds":2.1})");
        // The trace is not cleared here, so the list begins with the scenes before the room.
        EXPECT_EQ(scenes(h), (Lines{"scene splash", "scene title", "scene room1"}));
    }
}

TEST(NetworkNotice, FollowsTheNetworkEveryFrameOnEveryScreenThatHasIt) {
    for (const char* scene : {"title", "room1", "ending1"}) {
        SCOPED_TRACE(scene);
        GameHarness h(kFixture, scene);
        h.frames(2);
        h.clearTrace();
        h.run(R"({"do":"set","network":false})");
        h.frames(1);
        EXPECT_EQ(h.effects({"active", "flag"}), (Lines{"show NetworkWindow", "flag 0=1"}));
        h.clearTrace();
        // With the network still off, further frames must leave no lines: the window and flag 0
        // change only when the network does.
        h.frames(5);
        EXPECT_TRUE(h.effects({"active", "flag"}).empty());
        h.run(R"({"do":"set","network":true})");
        h.frames(1);
        EXPECT_EQ(h.effects({"active", "flag"}), (Lines{"hide NetworkWindow", "flag 0=0"}));
    }
}

TEST_F(Title, NetworkChangesDuringTheFadeOutAreNoLongerFollowed) {
    // This tap starts the fade, after which the change that would otherwise show NetworkWindow and
    // set flag 0 leaves no line.
    h.tap("NewGameButton");
    h.clearTrace();
    h.run(R"({"do":"set","network":false})");
    h.frames(3);
    EXPECT_TRUE(h.effects({"active", "flag"}).empty());
}

TEST(PrivacyPolicy, OpensTheJapanesePageOnlyForJapanese) {
    const std::string ja = "open https://example.com/fixture/ja/privacy";
    const std::string en = "open https://example.com/fixture/en/privacy";
    struct Case {
        const char* language;
        // Refers to ja or en above, which outlive the table.
        const std::string& page;
    };
    const Case cases[] = {{"Japanese", ja},           {"English", en},           {"Korean", en},
                          {"ChineseTraditional", en}, {"ChineseSimplified", en}, {"Unknown", en}};
    for (const char* scene : {"title", "gdpr"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(scene) + " " + c.language);
            GameHarness h(kFixture, scene);
            h.run(std::string(R"({"do":"set","language":")") + c.language + "\"}");
            h.frames(1);
            h.tap("PrivacyButton");
            EXPECT_EQ(h.effects({"open"}), (Lines{c.page}));
        }
}

class TitleDialog : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "room1"};
    void SetUp() override { h.run(R"({"do":"wait","seconds":1.1})"); }
};

TEST_F(TitleDialog, JumpsOnAndOffTheScreenAtOnce) {
    h.clearTrace();
    h.tap("TitleAskButton");
    h.tap("TitleNo");
    // A move "in 0" arrives at once, so TitleNo can be tapped with no wait after TitleAskButton.
    // At x 6500 the dialog lies far outside the 1080 pixel canvas.
    EXPECT_EQ(h.effects({"move"}), (Lines{"move Title1 0,0,0 in 0", "move Title1 6500,0,0 in 0"}));
    EXPECT_EQ(h.engine().findAnyObject("Title1")->localPosition().x, 6500);
}

TEST_F(TitleDialog, YesHidesBothBannersAtOnceAndFadesToTheTitleInTwoSeconds) {
    h.tap("TitleAskButton");
    h.clearTrace();
    h.tap("TitleYes");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad banner hide top", "ad banner hide bottom"}));
    // The two waits bracket the fade: at 1.9 seconds no scene has been loaded yet, at 2.1 the
    // title has.
    h.run(R"({"do":"wait","seconds":1.9})");
    EXPECT_TRUE(scenes(h).empty());
    h.run(R"({"do":"wait","seconds":0.2})");
    EXPECT_EQ(scenes(h), (Lines{"scene title"}));
}

}  // namespace
