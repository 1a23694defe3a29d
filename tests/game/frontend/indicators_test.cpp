// The blinking network light, the loading overlay and icon, the full-screen adjustment and the
// per-language texts.
#include <gtest/gtest.h>

#include "game/frontend/load_icon.hpp"
#include "game/frontend/nowload.hpp"
#include "game/frontend/sys_info.hpp"
#include "game/frontend/text_localizer.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using support::GameHarness;

// Runs frame by frame and notes the frames in which the image of "on1" switched.
std::vector<std::uint64_t> blinkFrames(GameHarness& h, int frames) {
    auto* image = h.engine().findAnyObject("on1")->getComponent<engine::Image>();
    std::vector<std::uint64_t> switched;
    // Starting from the current state means that a light already on or off is not counted as a
    // switch.
    bool last = image->enabled();
    for (int i = 0; i < frames; ++i) {
        // Read before the frame runs, so a switch is noted under the number of the frame that made
        // it, counting from 0.
        std::uint64_t frame = h.engine().frame();
        h.frames(1);
        if (image->enabled() != last) switched.push_back(frame);
        last = image->enabled();
    }
    return switched;
}

TEST(NowNetwork, OnlineNothingBlinks) {
    GameHarness h(kFixture, "room1");
    // Out, as the shipped scenes start it.
    h.engine().findAnyObject("on1")->getComponent<engine::Image>()->setEnabled(false);
    EXPECT_TRUE(blinkFrames(h, 200).empty());
}

TEST(NowNetwork, OfflineFromTheStartBlinksOncePerInterval) {
    GameHarness h(kFixture, "room1");
    h.run(R"({"do":"set","network":false})");
    // Switches are due near frames 1, 61, 121 and 181; the fifth would come near 241, after the
    // 200 frames have ended.
    auto blinks = blinkFrames(h, 200);
    // The first frame sees the clock at the start time; the next one passes it.
    ASSERT_EQ(blinks.size(), 4u);
    EXPECT_EQ(blinks[0], 1u);
    for (std::size_t i = 1; i < blinks.size(); ++i)
        EXPECT_NEAR(static_cast<double>(blinks[i] - blinks[i - 1]), 60, 1);
}

TEST(NowNetwork, AfterALongTimeOnlineCatchesUpFrameByFrame) {
    GameHarness h(kFixture, "room1");
    h.run(R"({"do":"wait","seconds":10})");
    h.run(R"({"do":"set","network":false})");
    // The wait ends near frame 600 and these 150 frames reach 12.5 s. The steps due at 0 to 10 s
    // are made up in 11 frames, then those at 11 s and 12 s follow on time, which gives 13.
    auto blinks = blinkFrames(h, 150);
    // Ten seconds behind: a step in each of the next frames until the steps have passed the
    // clock (11 of them, the clock moving on meanwhile), then one per second.
    ASSERT_EQ(blinks.size(), 13u);
    for (std::size_t i = 1; i < 11; ++i)
        EXPECT_EQ(blinks[i], blinks[i - 1] + 1) << i;
    // blinks holds frame numbers since the start, so dividing by 60 gives game time; the tolerance
    // is one and a half frames.
    EXPECT_NEAR(static_cast<double>(blinks[11]) / 60, 11, 1.5 / 60) << "due at 11 s";
    EXPECT_NEAR(static_cast<double>(blinks[12] - blinks[11]), 60, 1);
}

TEST(NowNetwork, GoesOutWhenTheNetworkReturnsWhicheverStepItWasOn) {
    // Back online on an unlit step, and on a lit one (after 1 s and 1.5 s offline): the light
    // is out then and stays out, for minutes online.
    for (double offline : {0.1, 1.0, 1.5}) {
        SCOPED_TRACE(offline);
        GameHarness h(kFixture, "room1");
        auto* image = h.engine().findAnyObject("on1")->getComponent<engine::Image>();
        image->setEnabled(false);
        h.run(R"({"do":"set","network":false})");
        h.run(R"({"do":"wait","seconds":)" + std::to_string(offline) + "}");
        h.run(R"({"do":"set","network":true})");
        h.frames(1);
        EXPECT_FALSE(image->enabled());
        h.run(R"({"do":"wait","seconds":120})");
        EXPECT_FALSE(image->enabled());
        EXPECT_TRUE(blinkFrames(h, 150).empty());
    }
}

TEST(LoadingOverlay, HidesOnceItsTimeHasPassed) {
    struct Case {
        float delTime;
        double visibleAt;  // still shown after this many seconds (-1: not even one frame)
        double hiddenAt;
    };
    const Case cases[] = {{0, -1, 1.0 / 60}, {3, 2.95, 3.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delTime);
        GameHarness h(kFixture, "room1");
        // Set before the first frame, so the overlay counts with this time from the beginning.
        h.engine().findFirst<game::nowload>()->Del_time = c.delTime;
        auto* overlay = h.engine().findAnyObject("NowLoading");
        // With a time of 0 there is no moment to check the overlay as shown, so this part is
        // skipped and the wait below is a single frame. With 3 the waits are 2.95 s and then 0.1
        // s.
        if (c.visibleAt > 0) {
            h.run(R"({"do":"wait","seconds":)" + std::to_string(c.visibleAt) + "}");
            EXPECT_TRUE(overlay->activeSelf());
        }
        h.run(R"({"do":"wait","seconds":)" +
              std::to_string(c.hiddenAt - std::max(0.0, c.visibleAt)) + "}");
        EXPECT_FALSE(overlay->activeSelf());
    }
}

TEST(LoadingIcon, TurnsOneFullTurnInFourAndAHalfSeconds) {
    GameHarness h(kFixture, "room1");
    // The 10 written here does not last: 270 frames are 4.5 s, and 80 degrees a second over 4.5 s
    // make 360. At 10 the angle would reach 45.
    h.engine().findFirst<game::load_icon>()->rotateSpeed = 10;  // the scene start sets 80
    h.frames(270);
    EXPECT_NEAR(h.engine().findAnyObject("LoadIcon")->transform().rotation, 360, 0.05);
    h.frames(270);
    EXPECT_NEAR(h.engine().findAnyObject("LoadIcon")->transform().rotation, 720, 0.1)
        << "the angle grows without wrapping";
}

// The model name may stand anywhere in the device string, so text before or after it does no harm,
// but the case must match and "Google Pixel 3" without XL is not enough.
TEST(SysInfo, LeavesFullScreenOnlyOnTheTwoModels) {
    struct Case {
        const char* model;
        bool leaves;
    };
    const Case cases[] = {
        {"Google Pixel 3 XL", true},      {"Vendor Google Pixel 3 XL (2018)", true},
        {"Sharp AQUOS R2 compact", true}, {"google pixel 3 xl", false},
        {"Google Pixel 3", false},        {"Unknown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(game::leavesFullScreen(c.model), c.leaves);
        GameHarness h(kFixture, "room1");
        // Full screen is switched on first, so that leaving it is visible as a change and staying
        // in it is not mistaken for a default.
        h.run(std::string(R"({"do":"set","device":")") + c.model + R"(","fullScreen":true})");
        h.frames(1);
        EXPECT_EQ(h.platform().system().fullScreen, !c.leaves);
    }
}

// The last three rows show the element's own text and its size of 40. Simplified Chinese is among
// them: it does not borrow the Traditional text.
TEST(TextLocalizer, ReplacesTheTextForItsThreeLanguagesOnly) {
    struct Case {
        const char* language;
        const char* text;
        int size;
    };
    const Case cases[] = {
        {"Korean", "방 탈출", 40},  // a font size of 0 keeps the element's own
        {"ChineseTraditional", "逃出房間", 38},
        {"Japanese", "部屋から脱出", 36},
        {"ChineseSimplified", "Escape the rooms", 40},
        {"English", "Escape the rooms", 40},
        {"Russian", "Escape the rooms", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        GameHarness h(kFixture, "room1");
        h.run(std::string(R"({"do":"set","language":")") + c.language + "\"}");
        h.frames(1);
        auto* text = h.engine().findAnyObject("Caption")->getComponent<engine::Text>();
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->fontSize, c.size);
    }
}

TEST(TextLocalizer, AnEmptyTextEmptiesTheElement) {
    GameHarness h(kFixture, "room1");
    h.run(R"({"do":"set","language":"Korean"})");
    // An empty text is applied as it stands, unlike a font size of 0, which keeps the element's
    // own value. It is cleared before the first frame, in which the text is replaced.
    h.engine().findFirst<game::TextLocalizer>()->koreanText.clear();
    h.frames(1);
    EXPECT_EQ(h.engine().findAnyObject("Caption")->getComponent<engine::Text>()->text, "");
}

}  // namespace
