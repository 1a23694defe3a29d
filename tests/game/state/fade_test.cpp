/*
 * Steps the headless game through scene changes made by the fader and reads the black it draws
 * from the last frame, along with the scene events in the trace. A change has two halves: the
 * black darkens to 1, the scene loads, then the black fades away. The tests pin down the value of
 * each frame, the zero-length case, the refusal of overlapping changes and the state right after
 * the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/state/fade_manager.hpp"
#include "tests/support/harness.hpp"

namespace {

// The opacity of the fader's black in the last drawn frame, or -1 when none is drawn.
float blackOpacity(support::GameHarness& h) {
    // The first texture in the frame is taken to be the fader's, so the fixture scenes must draw
    // no other texture before it. A result of 0 means that black is drawn but transparent, which
    // is different from -1.
    for (auto& item : h.runner().lastFrame().items)
        if (item.kind == engine::DrawItem::Kind::Texture) {
            EXPECT_EQ(item.rect.x, 0);
            EXPECT_EQ(item.rect.w, h.engine().screenWidth()) << "covers the whole screen";
            EXPECT_EQ(item.rect.h, h.engine().screenHeight());
            EXPECT_EQ(item.color.r + item.color.g + item.color.b, 0) << "black";
            return item.color.a;
        }
    return -1;
}

TEST(Fade, IntervalTwoAtFiftyFramesASecondDarkensByAHundredthPerFrame) {
    // A step of 0.02 s against an interval of 2 gives 0.02 / 2 = 0.01 opacity per frame, so about
    // 100 frames for each half.
    support::GameHarness h("state", "", std::nullopt, 0.02);
    h.frames(1);
    h.clearTrace();
    game::FadeManager::Instance(h.engine())->LoadLevel("room1", 2);
    std::vector<float> darkening;
    int loadFrame = -1;
    // The limit of 300 frames keeps the test from hanging if the scene never loads; loadFrame then
    // stays -1 and the assertion below fails.
    for (int f = 0; f < 300 && loadFrame < 0; ++f) {
        h.frames(1);
        if (!h.events("scene").empty())
            loadFrame = f;
        else
            darkening.push_back(blackOpacity(h));
    }
    ASSERT_GE(loadFrame, 0);
    ASSERT_GE(darkening.size(), 99u);
    EXPECT_LE(darkening.size(), 102u);
    // The frame of the call draws 0, the next ones 0.01, 0.02, ...
    for (std::size_t i = 0; i < darkening.size(); ++i)
        EXPECT_NEAR(darkening[i], 0.01 * i, 1e-4) << "frame " << i;
    EXPECT_FLOAT_EQ(blackOpacity(h), 1) << "the new scene starts fully black";
    std::vector<float> brightening;
    for (int f = 0; f < 300; ++f) {
        h.frames(1);
        float a = blackOpacity(h);
        if (a < 0) break;
        brightening.push_back(a);
    }
    // Stepping from 0.99 down to 0.01 makes 99 frames; the tolerance leaves room for float
    // rounding to add or drop one near the end.
    EXPECT_NEAR(brightening.size(), 100, 2);
    EXPECT_NEAR(brightening.front(), 0.99, 1e-4);
    EXPECT_GT(brightening.back(), 0) << "the last black frame is a little above 0";
    EXPECT_LT(brightening.back(), 0.02);
}

TEST(Fade, IntervalZeroLoadsInTheSecondFrameAndDrawsNoBlackFromTheThird) {
    support::GameHarness h("state");
    h.frames(1);
    h.clearTrace();
    game::FadeManager::Instance(h.engine())->LoadLevel("room1", 0);
    h.frames(1);  // first frame: the darkening's single step is over
    EXPECT_TRUE(h.events("scene").empty());
    EXPECT_FLOAT_EQ(blackOpacity(h), 1) << "a half of length 0 counts as complete";
    h.frames(1);  // second frame: load
    EXPECT_EQ(h.effects({"scene"}), (std::vector<std::string>{"scene room1"}));
    // Black is still drawn in the load frame, with opacity 0; only the next frame has none, hence
    // -1 there.
    EXPECT_FLOAT_EQ(blackOpacity(h), 0);
    h.frames(1);
    EXPECT_EQ(blackOpacity(h), -1);
    EXPECT_FALSE(game::FadeManager::Instance(h.engine())->fading());
}

TEST(Fade, ASecondChangeWhileOneRunsIsRefusedAndLogged) {
    support::GameHarness h("state");
    h.clearTrace();
    auto* fader = game::FadeManager::Instance(h.engine());
    fader->LoadLevel("room1", 0.5f);
    fader->LoadLevel("second", 0.5f);
    // Two halves of 0.5 s end after 1 s. A second change that was queued instead of refused would
    // load at about 1.5 s, so 2 s is enough to expose it.
    h.run(R"({"do":"wait","seconds":2})");
    EXPECT_EQ(h.effects({"scene"}), (std::vector<std::string>{"scene room1"}));
    auto errors = h.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "FadeManager: change to \"second\" ignored while another scene change runs");
}

TEST(Fade, CodeAfterLoadLevelRunsBeforeAnyDarkening) {
    support::GameHarness h("state");
    h.frames(1);
    h.clearTrace();
    game::FadeManager::Instance(h.engine())->LoadLevel("room1", 2);
    EXPECT_TRUE(game::FadeManager::Instance(h.engine())->fading());
    // No frame has run since the call, so the fader is already busy but its opacity has not moved.
    EXPECT_FLOAT_EQ(game::FadeManager::Instance(h.engine())->alpha(), 0);
    EXPECT_TRUE(h.events("scene").empty());
}

}  // namespace
