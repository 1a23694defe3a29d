#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/backends/sdl/voice_mixer.hpp"
#include "engine/log.hpp"
#include "engine/null_audio.hpp"
#include "engine/platform.hpp"

namespace engine::sdl {

// Sound through SDL2's own audio device and the game's small mixer (voice_mixer.hpp): one-shot
// effects overlap, each from memory at its own rate; a looping source (music, ambience) plays
// from its file as it goes, until stopped. Without a sound device (a server, CI) the game goes
// on silent: voices are only remembered, and that is logged once.
class MixerAudio final : public AudioOutput {
  public:
    MixerAudio(std::filesystem::path assetsDir, Log& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound device. False (and silent from then on) when there is none.
    bool open();
    bool silent() const { return m_device == 0; }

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
    std::shared_ptr<const Sound> sound(const std::string& path);
    void warnOnce(const std::string& path, const std::string& why);

    std::filesystem::path m_assetsDir;
    Log& m_log;
    SDL_AudioDeviceID m_device = 0;
    int m_channels = 2;
    SilentAudio m_silent;
    std::unique_ptr<VoiceMixer> m_mixer;  // the audio thread's while it plays, under the lock
    std::unordered_map<std::string, std::shared_ptr<const Sound>> m_sounds;  // null: unplayable
    std::unordered_set<std::string> m_warned;
};

}  // namespace engine::sdl
