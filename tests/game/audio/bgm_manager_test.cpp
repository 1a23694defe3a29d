/*
 * Plays the music switch, the volume slider and the sliding volume window in running scenes, then
 * checks the recorded effects and the state of the Music source. Flag 149 set means the music is
 * off; it outlasts a scene change, while a volume set with the slider does not. Tests that tap the
 * switch go through openVolumeWindow first. The percentage test runs on the shipped assets, the
 * others on the "rules" fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;
using Effects = std::vector<std::string>;

const std::initializer_list<std::string> kHeard{"sound", "flag", "audio", "move"};

float sliderValue(GameHarness& h) {
    return h.engine().findAnyObject("VolumeSlider")->getComponent<engine::Slider>()->value();
}
float musicVolume(GameHarness& h) {
    return h.engine().findAnyObject("Music")->getComponent<engine::AudioSource>()->volume();
}

bool musicPlaying(GameHarness& h) {
    return h.engine().findAnyObject("Music")->getComponent<engine::AudioSource>()->isPlaying();
}

TEST(BgmManager, TheSceneStartFollowsTheMusicSwitch) {
    {
        GameHarness on("rules", "room1");
        on.frames(1);
        EXPECT_TRUE(musicPlaying(on));
        EXPECT_FALSE(on.flag(149));
    }
    // The game's singletons are one per process: one game at a time.
    GameHarness off("rules", "room1");
    // Set before the first frame, because the scene start reads the flag then.
    off.setFlags({149});
    off.clearTrace();
    off.frames(1);
    // Only the last effect is compared: whatever the start does before it, the stop has to come at
    // the end.
    EXPECT_EQ(off.effects({"audio", "flag"}).back(), "audio Music stop");
    EXPECT_FALSE(musicPlaying(off));
    EXPECT_TRUE(off.flag(149));
}

// The volume window slides in first, so that a finger reaches its switch.
void openVolumeWindow(GameHarness& h) {
    h.call("BgmManager.OpenBgmWindow");
    // Slightly longer than the 0.8 seconds of the slide, so the window has come to rest before a
    // tap.
    h.run(R"({"do":"wait","seconds":0.9})");
}

// The effects are compared in order: the source stops or plays first and the flag follows.
// Switching off writes 1 and switching on writes 0.
TEST(BgmManager, TheSwitchWritesFlag149AfterTheMusic) {
    GameHarness h("rules", "room1");
    h.frames(1);
    openVolumeWindow(h);
    h.clearTrace();
    h.tap("MusicOff");
    h.tap("MusicOn");
    EXPECT_EQ(h.effects(kHeard),
              (Effects{"audio Music stop", "flag 149=1", "audio Music play", "flag 149=0"}));
}

TEST(BgmManager, AChosenVolumeLastsOnlyUntilTheSceneChanges) {
    GameHarness h("rules", "room1");
    h.frames(1);
    EXPECT_FLOAT_EQ(sliderValue(h), 0.6f);
    h.run(R"({"do":"slide","object":"VolumeSlider","value":0.25})");
    EXPECT_FLOAT_EQ(musicVolume(h), 0.25f);
    h.call("BgmManager.SetVolume");  // bound without a value: the volume goes to 0
    EXPECT_FLOAT_EQ(musicVolume(h), 0.f);

    // The volume is 0 at this point, so the 0.8 read afterwards can only belong to music2. The
    // frame after the load lets the new scene start and set its slider to match.
    ASSERT_TRUE(h.engine().loadSceneNow("music2"));
    h.frames(1);
    EXPECT_FLOAT_EQ(musicVolume(h), 0.8f);
    EXPECT_FLOAT_EQ(sliderValue(h), 0.8f);
}

// The shipped volume window tells the level as well as drawing it: the percentage written
// over the track follows the finger.
TEST(BgmManager, TheVolumeWindowWritesTheLevel) {
    GameHarness h(RE_ASSETS_DIR, "room1");
    h.run(R"({"do":"wait","seconds":2})");
    h.call("MovesWindow.CloseStory");
    h.call("MovesWindow.CloseHowtoplay");
    openVolumeWindow(h);
    // Collects every drawn text that ends in a percent sign. Comparing the whole list therefore
    // also demands that exactly one such text is on screen.
    auto written = [&] {
        std::vector<std::string> out;
        for (const auto& item : h.runner().lastFrame().items)
            if (item.kind == engine::DrawItem::Kind::Text && item.text && item.text->ends_with("%"))
                out.push_back(*item.text);
        return out;
    };
    // 0.666 is 66.6 percent and must read 67%, so the level is rounded and not cut off; 0 and 1
    // cover both ends of the track.
    const struct {
        double value;
        const char* shown;
    } cases[] = {{0.25, "25%"}, {0, "0%"}, {0.666, "67%"}, {1, "100%"}};
    for (const auto& c : cases) {
        h.run(R"({"do":"slide","object":"VolumeSlider","value":)" + std::to_string(c.value) + "}");
        h.frames(1);
        EXPECT_EQ(written(), std::vector<std::string>{c.shown}) << c.value;
    }
}

TEST(BgmManager, MusicSwitchedOffStaysOffInTheNextScene) {
    GameHarness h("rules", "room1");
    h.frames(1);
    openVolumeWindow(h);
    h.tap("MusicOff");
    ASSERT_TRUE(h.engine().loadSceneNow("music2"));
    // Drops the stop recorded by the tap, so the one found below must come from the start of
    // music2.
    h.clearTrace();
    h.frames(1);
    EXPECT_EQ(h.effects({"audio", "flag"}).back(), "audio Music stop");
    EXPECT_TRUE(h.flag(149));
}

TEST(BgmManager, TheWindowSlidesToItsPlaceFromWhereverItIs) {
    GameHarness h("rules", "room1");
    h.frames(1);
    h.clearTrace();
    h.call("BgmManager.OpenBgmWindow");
    // Ten frames leave the window partway along its slide. The second call must still aim at 0,0,0
    // over the full 0.8 seconds and repeat the sound.
    h.frames(10);
    h.call("BgmManager.OpenBgmWindow");
    EXPECT_EQ(h.effects(kHeard), (Effects{"sound 8", "move BgmWindow 0,0,0 in 0.8", "sound 8",
                                          "move BgmWindow 0,0,0 in 0.8"}));
    h.run(R"({"do":"wait","seconds":1})");
    EXPECT_EQ(h.engine().findAnyObject("BgmWindow")->localPosition().x, 0);
    h.call("BgmManager.CloseBgmWindow");
    h.run(R"({"do":"wait","seconds":1})");
    // The closed window rests at x -4500, the open one at 0; each wait of one second outlasts the
    // slide.
    EXPECT_EQ(h.engine().findAnyObject("BgmWindow")->localPosition().x, -4500);
}

}  // namespace
