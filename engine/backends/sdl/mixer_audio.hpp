#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/backends/sdl/voice_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/null_audio.hpp"
#include "engine/core/platform.hpp"

namespace engine::sdl {

// Sound through SDL2's own audio device and the game's small mixer (voice_mixer.hpp): one-shot
// effects overlap, each from memory at its own rate; a looping source (music, ambience) plays
// from its file as it goes, until stopped. Without a sound device (a server, CI) the game goes
// on silent: voices are only remembered, and that is logged once.
//
// While nothing plays the device rests: SDL 2's audio thread wakes at every buffer even while
// the device is paused, so after a while of silence the device is paused (no callback runs
// after that) and closed on a thread of its own, and opened again, paused, before the next
// sound is started in it; that sound's first buffer is its first samples, as on a device that
// never rested, and the buffers before the rest were silence, so neither end clicks.
class MixerAudio final : public AudioOutput {
  public:
    MixerAudio(std::filesystem::path assetsDir, Log& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound device. False (and silent from then on) when there is none. `quiet`
    // runs on the audio thread once nothing has played for `restAfter` seconds (since the
    // opening or the last sound's end): the frame thread is to call rest() then. A sound soon
    // after another finds the device awake.
    bool open(std::function<void()> quiet = {}, double restAfter = 2.0);
    bool silent() const { return !m_available; }
    // Lets the device rest when nothing plays (frame thread).
    void rest();
    // The device rests: no audio thread runs.
    bool resting() const { return m_available && m_device == 0; }

    int play(const AudioClip& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;

    // The application went to the background: everything holds, and goes on where it was.
    void pauseAll(bool paused);
    bool paused() const;
    // Stops every sound at once, the device left open (leaving the process).
    void silence();

  private:
    static void SDLCALL fill(void* self, Uint8* out, int bytes);
    // The device open before a sound starts: false when it cannot be opened again.
    bool wake();
    int start(const AudioClip& clip, bool loop, float volume);
    void joinCloser();
    std::shared_ptr<const Sound> sound(const std::string& path);
    void warnOnce(const std::string& path, const std::string& why);

    std::filesystem::path m_assetsDir;
    Log& m_log;
    bool m_available = false;        // a device was opened: the game is not silent
    SDL_AudioDeviceID m_device = 0;  // 0 while resting
    SDL_AudioSpec m_want{};
    bool m_appPaused = false;
    int m_quietBuffers = 0;  // the audio thread's: buffers in a row that mixed no voice
    int m_restAfterBuffers = 0;
    std::function<void()> m_quiet;
    std::thread m_closer;  // closes a device that rests
    int m_channels = 2;
    SilentAudio m_silent;
    std::unique_ptr<VoiceMixer> m_mixer;  // the audio thread's while it plays, under the lock
    std::unordered_map<std::string, std::shared_ptr<const Sound>> m_sounds;  // null: unplayable
    std::unordered_set<std::string> m_warned;
};

}  // namespace engine::sdl
