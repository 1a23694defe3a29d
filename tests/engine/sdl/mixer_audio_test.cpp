#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backends/sdl/mixer_audio.hpp"

namespace {

using engine::AudioClip;
using engine::sdl::MixerAudio;

const std::filesystem::path kAssets = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";
const AudioClip kTone{"sounds/tone.wav"};  // one second long

struct LogLines {
    engine::Log log;
    std::vector<std::string> lines;
    LogLines() {
        log.addListener([this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
};

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio.open()) << (logs.lines.empty() ? "" : logs.lines.front());
    }
    LogLines logs;
    MixerAudio audio{kAssets, logs.log};
};

TEST_F(MixerAudioTest, EffectsOverlapAndEachVoiceIsStoppedAlone) {
    int a = audio.play(kTone, false, 1);
    int b = audio.play(kTone, false, 0.5f);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));

    // The stopped voice's channel goes to the next sound; the old handle must not reach it.
    int c = audio.play(kTone, false, 1);
    audio.stop(a);
    audio.setVolume(a, 0);
    EXPECT_TRUE(audio.isPlaying(c));
    EXPECT_EQ(Mix_Volume((c & 0xff) - 1, -1), MIX_MAX_VOLUME);
}

TEST_F(MixerAudioTest, MoreEffectsThanChannelsStillAllPlay) {
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i)
        voices.push_back(audio.play(kTone, false, 1));
    for (int v : voices) {
        ASSERT_NE(v, 0);
        EXPECT_TRUE(audio.isPlaying(v));
    }
}

TEST_F(MixerAudioTest, LoopsPlayUntilStoppedAndFollowTheirVolume) {
    int music = audio.play(kTone, true, 0.5f);  // streams
    int ambient = audio.play(kTone, true, 1);   // from memory, beside it
    ASSERT_NE(music, 0);
    ASSERT_NE(ambient, 0);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_TRUE(audio.isPlaying(ambient));
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio.setVolume(music, 0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio.setVolume(ambient, 0);
    EXPECT_EQ(Mix_Volume((ambient & 0xff) - 1, -1), 0);

    audio.pauseAll(true);
    EXPECT_TRUE(Mix_PausedMusic());
    audio.pauseAll(false);
    EXPECT_FALSE(Mix_PausedMusic());

    audio.stop(music);
    EXPECT_FALSE(audio.isPlaying(music));
    EXPECT_TRUE(audio.isPlaying(ambient));
    audio.stop(ambient);
    EXPECT_FALSE(audio.isPlaying(ambient));
}

TEST_F(MixerAudioTest, ASoundThatCannotBePlayedIsSkippedAndLoggedOnce) {
    for (const char* path : {"sounds/missing.wav", "../sdl/sounds/tone.wav", "/etc/passwd"}) {
        logs.lines.clear();
        EXPECT_EQ(audio.play(AudioClip{path}, false, 1), 0) << path;
        EXPECT_EQ(audio.play(AudioClip{path}, true, 1), 0) << path;
        EXPECT_EQ(audio.play(AudioClip{path}, false, 1), 0) << path;
        ASSERT_EQ(logs.lines.size(), 1u) << path;
        EXPECT_NE(logs.lines[0].find(path), std::string::npos);
    }
    EXPECT_EQ(audio.play(AudioClip{}, false, 1), 0);
}

TEST(MixerAudioWithoutDevice, RunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogLines logs;
    {
        MixerAudio audio(kAssets, logs.log);
        EXPECT_FALSE(audio.open());
        EXPECT_TRUE(audio.silent());
        int loop = audio.play(kTone, true, 1);
        int once = audio.play(kTone, false, 1);
        EXPECT_NE(loop, 0);
        EXPECT_TRUE(audio.isPlaying(loop));
        audio.stop(loop);
        audio.stop(once);
        EXPECT_FALSE(audio.isPlaying(loop));
        audio.pauseAll(true);
    }
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("silent"), std::string::npos);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
