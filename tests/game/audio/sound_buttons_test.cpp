/*
 * Plays sound effects in the "rules" scenes and compares the harness's trace lines with what is
 * expected; the first test also checks which clips the silent audio backend started. The tests run
 * one frame and then clear the trace, so that lines from the start of the scene don't count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio_manager.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;
using Effects = std::vector<std::string>;

TEST(SoundButtons, PlayTheirNumberAndANumberOutsideTheClipsPlaysNothing) {
    GameHarness h("rules", "room1");
    h.frames(1);
    // clearTrace does not empty this list, so the later checks compare against the count taken
    // here.
    auto started = h.platform().silentAudio().started().size();
    h.clearTrace();
    h.tap("ChimeButton");
    EXPECT_EQ(h.effects({"sound"}), Effects{"sound 16"});
    EXPECT_EQ(h.platform().silentAudio().started().size(), started + 1);
    EXPECT_EQ(h.platform().silentAudio().started().back(), "sounds/se16.wav");

    h.clearTrace();
    h.tap("BrokenChime");  // noSE 26, one past the last clip
    auto* audio = h.engine().findFirst<game::AudioManager>();
    audio->PlaySE(-1);
    // The largest int: adding to it before the range check would overflow.
    audio->PlaySE(2147483647);
    EXPECT_EQ(h.effects({"sound"}), Effects{});
    EXPECT_EQ(h.platform().silentAudio().started().size(), started + 1);
}

TEST(SoundButtons, NoEffectPlaysWhileEffectsAreSwitchedOff) {
    GameHarness h("rules", "room1");
    h.frames(1);
    h.engine().findFirst<game::AudioManager>()->se = false;
    h.clearTrace();
    h.tap("ChimeButton");
    h.call("ItemWaku.ITEM_CLOSE");
    EXPECT_EQ(h.effects({"sound"}), Effects{});
}

TEST(SoundButtons, TheWaterfallStartsAndStopsWithoutTouchingTheMusicSwitch) {
    GameHarness h("rules", "room1");
    h.frames(1);
    h.clearTrace();
    h.call("SEmizu.BgmPlay");
    h.call("SEmizu.BgmStop");
    EXPECT_EQ(h.effects({"audio", "flag"}),
              (Effects{"audio Waterfall play", "audio Waterfall stop"}));
}

}  // namespace
