// The hint window on the shipped room: the hint for where the player is, decided by the flags,
// from a nudge to the full answer one tap at a time, in the player's language.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "game/frontend/hint_steps.hpp"
#include "tests/support/harness.hpp"

namespace {

void openRoom(support::GameHarness& h, const std::string& language = "English") {
    ASSERT_TRUE(h.started());
    h.run(R"({"do":"set","language":")" + language + R"("}
{"do":"wait","seconds":2}
{"do":"tap","x":540,"y":1563}
{"do":"wait","seconds":1}
{"do":"tap","x":540,"y":1563}
{"do":"wait","seconds":1})");
}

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
    h.tap("View001Spot2");  // the bench
    h.frames(2);
    h.tap("View004Spot1");  // the notebook
    h.frames(2);
    h.tap("CloseUp_ITEM10_1Close");
    h.frames(2);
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
