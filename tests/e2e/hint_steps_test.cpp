// The hint window on the shipped room: the hint for where the player is, decided by the flags,
// from a nudge to the full answer one tap at a time, in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/frontend/hint_steps.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/open_room.hpp"

namespace {

using support::openRoom;

std::string text(support::GameHarness& h, const char* name) {
    return h.engine().findAnyObject(name)->getComponent<engine::Text>()->text;
}

bool shown(support::GameHarness& h, const char* name) {
    return h.engine().findAnyObject(name)->activeInHierarchy();
}

const game::HintSteps& hints(support::GameHarness& h) {
    return *h.engine().findFirst<game::HintSteps>();
}

void openHints(support::GameHarness& h) {
    h.tap("HintButton");
    h.run(R"({"do":"wait","seconds":1})");
}

// By finger: the bench, the notebook on it, the notebook's close-up shut again.
void takeTheNotebook(support::GameHarness& h) {
    h.tap("View001Spot2");
    h.frames(2);
    h.tap("View004Spot1");
    h.frames(2);
    h.tap("CloseUp_ITEM10_1Close");
    h.frames(2);
}

void closeHints(support::GameHarness& h) {
    h.tap("HintCloseButton");
    h.run(R"({"do":"wait","seconds":1})");
}

TEST(HintSteps, ANudgeFirstThenAPlainerHintThenTheAnswer) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    openRoom(h);
    openHints(h);
    EXPECT_EQ(hints(h).stageId(), "notebook");
    EXPECT_EQ(text(h, "HintStep"), "Hint 1 of 3");
    EXPECT_EQ(text(h, "HintText"), "Have you looked closely at the bench in the changing room?");
    EXPECT_EQ(text(h, "HintMoreText"), "Another hint");
    h.tap("HintMore");
    EXPECT_EQ(text(h, "HintStep"), "Hint 2 of 3");
    EXPECT_NE(text(h, "HintText").find("\n\nSomething was left on the bench."), std::string::npos);
    EXPECT_EQ(text(h, "HintMoreText"), "Show the answer");
    h.tap("HintMore");
    EXPECT_EQ(hints(h).stepsShown(), 3);
    EXPECT_NE(text(h, "HintText").find("take it."), std::string::npos);
    h.frames(1);
    EXPECT_FALSE(shown(h, "HintMore")) << "after the answer there is nothing more";
    // Closing and opening again keeps what was shown for the same stage.
    closeHints(h);
    openHints(h);
    EXPECT_EQ(hints(h).stepsShown(), 3);
}

// The stage follows the flags: after the notebook is taken by a finger, the window speaks of
// the next stage, from its nudge; a state further on gives the stage it is in.
TEST(HintSteps, TheStageFollowsTheFlagsAndStartsAgainAtItsNudge) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    openRoom(h);
    openHints(h);
    h.tap("HintMore");
    closeHints(h);
    takeTheNotebook(h);
    ASSERT_TRUE(h.flag(90));
    openHints(h);
    EXPECT_EQ(hints(h).stageId(), "scissors");
    EXPECT_EQ(hints(h).stepsShown(), 1);
    EXPECT_EQ(text(h, "HintStep"), "Hint 1 of 3");
    closeHints(h);

    struct Case {
        std::initializer_list<int> flags;
        const char* stage;
    } cases[] = {
        {{7, 87, 10, 90, 106}, "poster"},
        {{7, 87, 10, 90, 106, 114, 8, 88}, "fuse-box"},
        {{7, 87, 10, 90, 106, 114, 8, 88, 112, 125, 1, 78, 21, 122}, "flashlight"},
    };
    for (auto& c : cases) {
        h.flagManager().ResetFlags();
        h.setFlags(c.flags);
        h.frames(1);
        EXPECT_EQ(hints(h).stageId(), c.stage);
    }
}

TEST(HintSteps, SpeaksThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* step;
        const char* nudge;
    } cases[] = {
        {"Japanese", "ヒント 1/3", "脱衣所のベンチをよく見てみた？"},
        {"Korean", "힌트 1/3", "탈의실 벤치를 자세히 살펴봤나요?"},
        {"ChineseTraditional", "提示 1/3", "你仔細看過更衣室的長椅了嗎？"},
        {"ChineseSimplified", "Hint 1 of 3",
         "Have you looked closely at the bench in the changing room?"},
    };
    for (auto& c : cases) {
        support::GameHarness h(RE_ASSETS_DIR, "room1");
        openRoom(h, c.language);
        openHints(h);
        EXPECT_EQ(text(h, "HintStep"), c.step) << c.language;
        EXPECT_EQ(text(h, "HintText"), c.nudge) << c.language;
    }
}

}  // namespace

// How many steps the player had seen is kept with the game: a saved game continued, in the same
// run or after the game was started again, shows them again; a new game starts at the nudge.
TEST(HintSteps, ASavedGameContinuesWithTheStepsItHadSeen) {
    support::TempDir dir;
    const auto store = dir.path() / "store.db";
    const std::string toTitle = R"({"do":"tap","object":"MenuButton"}
{"do":"wait","seconds":1}
{"do":"tap","object":"MenuTitleButton"}
{"do":"tap","object":"Title1Yes"}
{"do":"wait","seconds":5})";
    const std::string newGame = R"({"do":"tap","object":"NewGameButton"}
{"do":"wait","seconds":4.5}
{"do":"tap","object":"StoryCloseButton"}
{"do":"frames","n":2}
{"do":"tap","object":"HowtoCloseButton"}
{"do":"wait","seconds":1})";
    // The room continued in the notebook's next stage, with its second step shown.
    auto expectSeen = [](support::GameHarness& h, const char* how) {
        ASSERT_EQ(h.engine().sceneName(), "room1") << how;
        openHints(h);
        EXPECT_EQ(hints(h).stageId(), "scissors") << how;
        EXPECT_EQ(text(h, "HintStep"), "Hint 2 of 3") << how;
    };
    {
        support::GameHarness h(RE_ASSETS_DIR, "", store);
        ASSERT_TRUE(h.started());
        h.run(R"({"do":"wait","seconds":2.5}
{"do":"choose","field":"Example.CountryList","index":113}
{"do":"tap","object":"SelectButton"}
{"do":"wait","seconds":6.5})" +
              std::string("\n") + newGame);
        ASSERT_EQ(h.engine().sceneName(), "room1");
        takeTheNotebook(h);
        openHints(h);
        h.tap("HintMore");
        EXPECT_EQ(text(h, "HintStep"), "Hint 2 of 3");
        closeHints(h);
        h.run(R"({"do":"tap","object":"MenuButton"}
{"do":"wait","seconds":1}
{"do":"tap","object":"MenuSave"}
{"do":"frames","n":2})");
        h.run(R"({"do":"tap","object":"MenuCloseButton"}
{"do":"wait","seconds":1})");
        h.run(toTitle + R"(
{"do":"tap","object":"ContinueButton"}
{"do":"wait","seconds":5})");
        expectSeen(h, "continued in the same run");
    }
    {
        support::GameHarness h(RE_ASSETS_DIR, "", store);
        ASSERT_TRUE(h.started());
        h.run(R"({"do":"wait","seconds":10}
{"do":"tap","object":"ContinueButton"}
{"do":"wait","seconds":5})");
        expectSeen(h, "continued after a new start");
        EXPECT_NE(text(h, "HintText").find("\n\n"), std::string::npos);
        closeHints(h);
        h.run(toTitle + "\n" + newGame);
        openHints(h);
        EXPECT_EQ(hints(h).stageId(), "notebook");
        EXPECT_EQ(text(h, "HintStep"), "Hint 1 of 3") << "a new game has seen no hint";
        h.tap("HintMore");
        closeHints(h);
        h.run(toTitle + "\n" + newGame);
        openHints(h);
        EXPECT_EQ(text(h, "HintStep"), "Hint 1 of 3") << "nor has the next one, in the same stage";
    }
}
