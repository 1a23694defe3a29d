/*
 * Checks sound mixing from the bottom up: first the mixer alone, then the refusal of bad WAV
 * files, then the whole audio on SDL's dummy driver. The mixer tests write WAV files of one steady
 * level, start them as voices and pull frames by hand, so each expected output is a plain sum of
 * level times volume. The device tests cannot pull frames, since the device runs on its own
 * thread, so they poll for a state with a time limit. The driver is chosen through the
 * environment, which has to be set before the audio is opened.
 */
#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/sdl/mixer_audio.hpp"
#include "engine/backends/sdl/voice_mixer.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::sdl::MixerAudio;
using engine::sdl::Sound;
using engine::sdl::VoiceMixer;
using engine::sdl::WavStream;

const fs::path kAssets = fs::path(RE_FIXTURES_DIR) / "sdl";
const AudioClip kTone{"sounds/tone.wav"};  // one second long

// Keeps the text of what is logged, in order. The listener holds this object's address, so it has
// to stay where it was built, and it is declared ahead of the audio that logs to it so that it
// outlives it.
struct LogLines {
    engine::Log log;
    std::vector<std::string> lines;
    LogLines() {
        log.addListener([this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
};

// A folder of WAV files made for the test: each a steady level, so that what the mixer gives
// can be read off its samples.
class WavFolder {
  public:
    WavFolder() {
        // mkdtemp writes the unique name over the X's in place, so the string needs to be writable
        // and is taken as the path only on success.
        std::string pattern = (fs::temp_directory_path() / "roomescape-mixer-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~WavFolder() {
        // With an error code a failed removal is reported there instead of being thrown out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other still uses it.
    WavFolder(const WavFolder&) = delete;
    WavFolder& operator=(const WavFolder&) = delete;

    // 16-bit mono PCM, `frames` samples of `level`, with an extra chunk before the samples
    // as other tools write them.
    fs::path steady(const std::string& name, float level, int frames, int rate = 22050) {
        // A level of 0.25 becomes 8192 and -0.125 becomes -4096, both exact. Levels have to stay
        // below 1, as 32768 is one more than 16 bits can hold.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames),
                                          static_cast<std::int16_t>(level * 32768));
        const auto data = static_cast<std::uint32_t>(samples.size() * 2);
        std::string bytes = "RIFF";
        // The size counts all that follows it: "WAVE", the headers and bodies of the two chunks,
        // and the data chunk. For 100 frames the data is 200 bytes and the whole 248.
        put32(bytes, 4 + 8 + 16 + 8 + 4 + 8 + data);
        bytes += "WAVEfmt ";
        put32(bytes, 16);
        put16(bytes, 1);
        put16(bytes, 1);
        put32(bytes, static_cast<std::uint32_t>(rate));
        // Bytes per second: one channel of two bytes a sample, so 44100 at a rate of 22050.
        put32(bytes, static_cast<std::uint32_t>(rate * 2));
        put16(bytes, 2);
        put16(bytes, 16);
        bytes += "LIST";
        // The chunk says 3 while 4 bytes follow, because the padding is left out of a chunk's own
        // size. A reader that skips only 3 lands on the padding and misses the data chunk.
        put32(bytes, 3);
        bytes += std::string("abc\0", 4);  // odd size, padded
        bytes += "data";
        put32(bytes, data);
        bytes.append(reinterpret_cast<const char*>(samples.data()), data);
        return write(name, bytes);
    }
    const fs::path& path() const { return m_path; }
    fs::path write(const std::string& name, const std::string& bytes) {
        fs::path file = m_path / name;
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // when its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    static void put16(std::string& s, std::uint16_t v) {
        // Low byte first, as WAV wants it whatever the machine's order: 0x1234 is written as 0x34,
        // 0x12.
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>(v >> 8);
    }
    static void put32(std::string& s, std::uint32_t v) {
        put16(s, static_cast<std::uint16_t>(v & 0xffff));
        put16(s, static_cast<std::uint16_t>(v >> 16));
    }
    fs::path m_path;
};

// The mixer at the files' own rate, so that its output is their samples, level for level.
class VoiceMixerTest : public ::testing::Test {
  protected:
    std::shared_ptr<const Sound> sound(float level, int frames, int rate = 22050) {
        std::string why;
        // The counter gives each sound a file name of its own, so making another never overwrites
        // a file that a stream may still be reading.
        auto s = Sound::load(
            files.steady("s" + std::to_string(m_made++) + ".wav", level, frames, rate), why);
        EXPECT_TRUE(s) << why;
        return s;
    }
    std::unique_ptr<WavStream> stream(float level, int frames, int rate = 22050) {
        std::string why;
        auto s = WavStream::open(
            files.steady("w" + std::to_string(m_made++) + ".wav", level, frames, rate), why);
        EXPECT_TRUE(s) << why;
        return s;
    }
    // The left channel of the next `frames` frames.
    std::vector<float> render(int frames) {
        // No mix comes out at 99, so a sample that the mixer left unwritten shows up as a wrong
        // level. Each call goes on where the one before stopped.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
        mixer.render(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            // The sources are mono, so both sides have to carry the same value.
            EXPECT_EQ(out[static_cast<std::size_t>(i) * 2],
                      out[static_cast<std::size_t>(i) * 2 + 1]);
            left.push_back(out[static_cast<std::size_t>(i) * 2]);
        }
        return left;
    }
    // Checks frames from `from` up to but not including `to`, stopping early if fewer were
    // rendered. The default tolerance is about three steps of a 16-bit sample. A failure leaves
    // only this helper, so the test goes on after the first wrong frame.
    static void expectLevel(const std::vector<float>& got, std::size_t from, std::size_t to,
                            float level, float within = 1e-4f) {
        for (std::size_t i = from; i < to && i < got.size(); ++i)
            ASSERT_NEAR(got[i], level, within) << "frame " << i;
    }

    WavFolder files;
    VoiceMixer mixer{22050, 2};
    int m_made = 0;
};

TEST_F(VoiceMixerTest, EffectsOverlapEachAtItsVolumeAndEndOnTheirOwn) {
    int a = mixer.start(sound(0.25f, 300), false, 1);
    int b = mixer.start(sound(0.125f, 100), false, 0.5f);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    auto out = render(200);
    // b adds 0.125 at half volume, 0.0625, for its 100 frames; after them a is alone.
    expectLevel(out, 0, 100, 0.25f + 0.0625f);
    expectLevel(out, 100, 200, 0.25f);
    EXPECT_FALSE(mixer.playing(b)) << "its last sample was mixed";
    EXPECT_TRUE(mixer.playing(a));
    mixer.setVolume(a, 0.5f);
    out = render(200);
    // The first render took 200 of a's 300 frames, so 100 remain, now at 0.25 times 0.5, and
    // silence follows.
    expectLevel(out, 0, 100, 0.125f);
    expectLevel(out, 100, 200, 0);
    EXPECT_FALSE(mixer.playing(a));
}

TEST_F(VoiceMixerTest, LoopsFromMemoryAndFromTheirFilesGoOnUntilStopped) {
    // Neither 70 nor 33 divides 1000, so both loops wrap in the middle of a buffer and carry their
    // position into the next one. A gap at any seam would drop the level below 0.375.
    int streamed = mixer.start(stream(0.25f, 70), true, 1);
    int held = mixer.start(sound(0.125f, 33), true, 1);
    ASSERT_NE(streamed, 0);
    ASSERT_NE(held, 0);
    for (int round = 0; round < 5; ++round)
        expectLevel(render(1000), 0, 1000, 0.375f);
    mixer.stop(streamed);
    EXPECT_FALSE(mixer.playing(streamed));
    expectLevel(render(500), 0, 500, 0.125f);
    mixer.stop(held);
    expectLevel(render(100), 0, 100, 0);
}

// Sounds at another rate go through a converter: the same level comes out, for as long as
// the sound lasts at the mix's rate.
TEST_F(VoiceMixerTest, SoundsAtAnotherRateAreConvertedToTheMix) {
    // 2000 frames at half the mix's rate last 4000 frames of the mix.
    int once = mixer.start(sound(0.25f, 2000, 11025), false, 1);
    // 3000 frames at twice the mix's rate make a loop of 1500, heard at -0.125 times 0.5.
    int loop = mixer.start(stream(-0.125f, 3000, 44100), true, 0.5f);
    ASSERT_NE(once, 0);
    ASSERT_NE(loop, 0);
    auto out = render(6000);
    // The ranges leave out the first 200 frames and those around frame 4000, where the converted
    // sound begins and ends, and allow a wider error than unconverted samples need.
    expectLevel(out, 200, 3800, 0.25f - 0.0625f, 0.01f);
    expectLevel(out, 4200, 6000, -0.0625f, 0.01f);
    EXPECT_FALSE(mixer.playing(once));
    for (int round = 0; round < 4; ++round)
        expectLevel(render(3000), 0, 3000, -0.0625f, 0.01f);
    EXPECT_TRUE(mixer.playing(loop));
}

TEST_F(VoiceMixerTest, AnOldVoiceNumberNeverReachesTheSoundThatTookItsPlace) {
    int first = mixer.start(sound(0.25f, 10), false, 1);
    render(50);  // over: its slot is free again
    int second = mixer.start(sound(0.5f, 1000), false, 1);
    // The low byte of a voice number is its slot. The bits above it differ from one use to the
    // next, and by them the old number is told from the new.
    ASSERT_EQ(first & 0xff, second & 0xff) << "the same slot, given again";
    EXPECT_NE(first, second);
    mixer.stop(first);
    mixer.setVolume(first, 0);
    EXPECT_FALSE(mixer.playing(first));
    EXPECT_TRUE(mixer.playing(second));
    expectLevel(render(100), 0, 100, 0.5f);
    // Zero is what start gives when it has no voice to offer, so it must never count as playing.
    EXPECT_FALSE(mixer.playing(0));
    mixer.stop(0x7fffff00 | 200);  // a slot never used
}

TEST_F(VoiceMixerTest, LoudOverlapsAreClippedAndEveryVoiceSlotCanPlay) {
    // Far longer than the 64 frames rendered below, so no voice ends by itself and frees a slot.
    // All voices share this one sound.
    auto loud = sound(0.5f, 100000);
    std::vector<int> voices;
    for (int i = 0; i < VoiceMixer::kMaxVoices; ++i)
        voices.push_back(mixer.start(loud, false, 1));
    for (int v : voices)
        ASSERT_NE(v, 0);
    EXPECT_EQ(mixer.start(loud, false, 1), 0) << "every voice busy";
    // Two voices at 0.5 already reach 1; the rest would go beyond it and are held there.
    expectLevel(render(64), 0, 64, 1.f);
    mixer.stop(voices[17]);
    // The stopped voice's slot can be taken at once, with no render in between.
    EXPECT_NE(mixer.start(loud, false, 1), 0);
}

TEST_F(VoiceMixerTest, ALoopWithNoSamplesEndsInsteadOfSpinning) {
    // A loop goes back to its start when it runs out. With no frames that would never fill the
    // buffer, so the voice starts as usual but has to end at the first render.
    int empty = mixer.start(stream(0, 0), true, 1);
    ASSERT_NE(empty, 0);
    expectLevel(render(100), 0, 100, 0);
    EXPECT_FALSE(mixer.playing(empty));
}

TEST(WavStreamFiles, WhatIsNotPcmWavIsRefusedWithItsReason) {
    WavFolder files;
    // The lengths are given because the bytes hold zeros, at which a plain C string would end. The
    // chunk is well formed, one channel at 22050, but its format is 3, floating point, with 64
    // bits a sample.
    const std::string fmtFloat64 = std::string("fmt \x10\0\0\0\x03\0\x01\0\x22\x56\0\0", 16) +
                                   std::string(4, '\0') + std::string("\x08\0\x40\0", 4);
    const struct {
        const char* bytes;
        std::size_t size;
        const char* why;
    } cases[] = {
        {"OggS not a wav file at all", 26, "not a WAV file"},
        {"RIFF\4\0\0\0WAVE", 12, "no samples"},
        {"RIFF\4\0\0\0WAVEdata\0\0\0\0", 20, "samples before their format"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(WavStream::open(files.write("x.wav", std::string(c.bytes, c.size)), why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(WavStream::open(
        files.write("f.wav", std::string("RIFF\0\0\0\0WAVE", 12) + fmtFloat64), why));
    EXPECT_NE(why.find("not PCM"), std::string::npos) << why;
    EXPECT_FALSE(WavStream::open("/no/such/file.wav", why));
    EXPECT_FALSE(why.empty());
}

class MixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A fatal failure here keeps the test's body from running without a device.
        ASSERT_TRUE(audio.open()) << (logs.lines.empty() ? "" : logs.lines.front());
    }
    // The log comes first, so that it is there when the audio is built and still there when the
    // audio is destroyed.
    LogLines logs;
    MixerAudio audio{kAssets, logs.log};
};

TEST_F(MixerAudioTest, EffectsAndLoopsPlayOnTheDeviceAndHoldWhilePaused) {
    int a = audio.play(kTone, false, 1);
    int b = audio.play(kTone, false, 0.5f);
    int music = audio.play(kTone, true, 0.5f);
    int ambient = audio.play(kTone, true, 1);
    for (int v : {a, b, music, ambient}) {
        ASSERT_NE(v, 0);
        EXPECT_TRUE(audio.isPlaying(v));
    }
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    // Still true because the tone lasts a second, far longer than these calls take.
    EXPECT_TRUE(audio.isPlaying(b));

    audio.pauseAll(true);
    EXPECT_TRUE(audio.paused());
    EXPECT_TRUE(audio.isPlaying(music)) << "held, not ended";
    audio.pauseAll(false);
    EXPECT_FALSE(audio.paused());

    audio.setVolume(music, 0.25f);
    audio.stop(music);
    EXPECT_FALSE(audio.isPlaying(music));
    EXPECT_TRUE(audio.isPlaying(ambient));
    audio.silence();
    EXPECT_FALSE(audio.isPlaying(ambient));
    EXPECT_FALSE(audio.isPlaying(b));
}

// SDL's audio threads of this process (SDL names them SDLAudioP1, SDLAudioP2, ...).
int audioThreads() {
    int n = 0;
    // Linux lists each thread of the process as a folder here. One that ends between the listing
    // and the reading gives no name and is not counted.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0) ++n;
    }
    return n;
}

// Waits up to two seconds for `done`.
template <class Done>
bool within2s(Done done) {
    // The condition is asked once more after the loop, so it has to stay true once it has become
    // so.
    for (int i = 0; i < 200 && !done(); ++i)
        SDL_Delay(10);
    return done();
}

// Nothing playing, no audio thread wakes: the device rests once it has been silent a while
// since its opening, since a one-shot ended or since the last loop was stopped, and is told so
// once each time; a loop keeps it up. Each sound starts on a device woken for it and plays to
// its end.
TEST(MixerAudioRest, TheDeviceRestsWhileNothingPlaysAndWakesForTheNextSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WavFolder files;
    files.steady("short.wav", 0.5f, 2205);  // a tenth of a second
    LogLines logs;
    MixerAudio audio(files.path(), logs.log);
    // Atomic, so that the callback may raise it on another thread while the test polls it.
    std::atomic<int> quiet{0};
    // Told after a tenth of a second of silence; the window's loop lets it rest then.
    ASSERT_TRUE(audio.open([&] { ++quiet; }, 0.1));
    // Silent means there is no device at all; resting means there is one, put to sleep until the
    // next sound.
    EXPECT_FALSE(audio.silent());
    EXPECT_FALSE(audio.resting());
    EXPECT_TRUE(within2s([&] { return quiet == 1; }));
    audio.rest();
    EXPECT_TRUE(audio.resting());
    // Resting ends the audio thread instead of leaving it paused.
    EXPECT_TRUE(within2s([] { return audioThreads() == 0; }));

    const AudioClip shortOne{"short.wav"};
    // The second round shows that a device woken once can rest and wake again.
    for (int round = 0; round < 2; ++round) {
        const int before = quiet;
        int v = audio.play(shortOne, false, 1);
        ASSERT_NE(v, 0);
        EXPECT_FALSE(audio.resting());
        EXPECT_TRUE(audio.isPlaying(v));
        // (the thread names itself once it runs)
        EXPECT_TRUE(within2s([] { return audioThreads() == 1; }));
        // Not let rest while it plays.
        audio.rest();
        EXPECT_FALSE(audio.resting());
        EXPECT_TRUE(within2s([&] { return !audio.isPlaying(v); })) << "round " << round;
        // Told once, a while after its end.
        EXPECT_TRUE(within2s([&] { return quiet == before + 1; })) << "round " << round;
        // Three times the silence that brings the notice, so a second one would have come by now.
        SDL_Delay(300);
        EXPECT_EQ(quiet, before + 1);
        audio.rest();
        EXPECT_TRUE(audio.resting());
        EXPECT_TRUE(within2s([] { return audioThreads() == 0; })) << "round " << round;
    }

    int loop = audio.play(shortOne, true, 1);
    ASSERT_NE(loop, 0);
    SDL_Delay(300);  // past the loop's length and the time to be told: it goes on
    audio.rest();
    EXPECT_FALSE(audio.resting());
    EXPECT_TRUE(audio.isPlaying(loop));
    // Held by the application's pause and resumed, still not at rest.
    audio.pauseAll(true);
    EXPECT_TRUE(audio.paused());
    audio.pauseAll(false);
    EXPECT_FALSE(audio.paused());
    // Read while the loop still plays, so the next notice can only come from its stop.
    const int before = quiet;
    audio.stop(loop);
    EXPECT_TRUE(within2s([&] { return quiet == before + 1; }));
    audio.rest();
    EXPECT_TRUE(audio.resting());
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

// A sound started while the application is paused waits with it, on a woken device.
TEST(MixerAudioRest, ASoundStartedWhilePausedWaitsForTheResume) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WavFolder files;
    files.steady("short.wav", 0.5f, 2205);
    LogLines logs;
    MixerAudio audio(files.path(), logs.log);
    ASSERT_TRUE(audio.open());
    audio.rest();
    EXPECT_TRUE(audio.resting());
    audio.pauseAll(true);
    EXPECT_TRUE(audio.paused());
    int v = audio.play(AudioClip{"short.wav"}, false, 1);
    ASSERT_NE(v, 0);
    EXPECT_FALSE(audio.resting());
    EXPECT_TRUE(audio.paused());
    // Three times the sound's length: had the device been running, it would be over.
    SDL_Delay(300);
    EXPECT_TRUE(audio.isPlaying(v)) << "held, not played";
    audio.pauseAll(false);
    EXPECT_TRUE(within2s([&] { return !audio.isPlaying(v); }));
}

TEST_F(MixerAudioTest, ASoundThatCannotBePlayedIsSkippedAndLoggedOnce) {
    // One file that is missing, one path that climbs out of the assets folder and back to a real
    // sound, and one absolute path. The second would play if only the file's existence were looked
    // at.
    for (const char* path : {"sounds/missing.wav", "../sdl/sounds/tone.wav", "/etc/passwd"}) {
        logs.lines.clear();
        EXPECT_EQ(audio.play(AudioClip{path}, false, 1), 0) << path;
        EXPECT_EQ(audio.play(AudioClip{path}, true, 1), 0) << path;
        EXPECT_EQ(audio.play(AudioClip{path}, false, 1), 0) << path;
        // Three tries, looped or not, leave one line between them.
        ASSERT_EQ(logs.lines.size(), 1u) << path;
        EXPECT_NE(logs.lines[0].find(path), std::string::npos);
    }
    EXPECT_EQ(audio.play(AudioClip{}, false, 1), 0);
}

TEST(MixerAudioWithoutDevice, RunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogLines logs;
    {
        // The block ends the audio before the log is counted, so whatever its closing logs is
        // counted too.
        MixerAudio audio(kAssets, logs.log);
        EXPECT_FALSE(audio.open());
        EXPECT_TRUE(audio.silent());
        int loop = audio.play(kTone, true, 1);
        int once = audio.play(kTone, false, 1);
        // Without a device a loop still gets a number and counts as playing until stopped, so
        // callers need no special case.
        EXPECT_NE(loop, 0);
        EXPECT_TRUE(audio.isPlaying(loop));
        audio.stop(loop);
        audio.stop(once);
        EXPECT_FALSE(audio.isPlaying(loop));
        audio.pauseAll(true);
        audio.silence();
    }
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("silent"), std::string::npos);
    // The environment belongs to the whole process, so the unusable driver must not be left to
    // later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
