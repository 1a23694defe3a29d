#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backends/sdl/sdl_handles.hpp"
#include "engine/log.hpp"
#include "engine/null_audio.hpp"
#include "engine/platform.hpp"

namespace engine::sdl {

// Sound through SDL2_mixer: each voice is a mixer channel, so one-shot effects overlap; a
// looping source plays until stopped. The first looping source streams from its file (the
// music), further ones play from memory. Without a sound device (a server, CI) the game goes
// on silent: voices are only remembered, and that is logged once.
class MixerAudio final : public AudioOutput {
  public:
    MixerAudio(std::filesystem::path assetsDir, Log& log);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound device. False (and silent from then on) when there is none.
    bool open();
    bool silent() const { return !m_open; }

    int play(const AudioClip& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;

    // The application went to the background: everything holds, and goes on where it was.
    void pauseAll(bool paused);
    // Stops every sound at once, the mixer left open (leaving the process).
    void silence();

  private:
    static constexpr int kMusicSlot = 255;
    static constexpr int kMaxChannels = 254;

    Mix_Chunk* chunk(const std::string& path);
    int playMusic(const std::string& path, float volume);
    int nextVoice(int slot);
    void warnOnce(const std::string& path, const std::string& why);

    std::filesystem::path m_assetsDir;
    Log& m_log;
    bool m_open = false;
    SilentAudio m_silent;
    std::unordered_map<std::string, ChunkPtr> m_chunks;  // null: not loadable
    std::unordered_set<std::string> m_warned;
    std::vector<int> m_owner;  // the voice each channel plays
    MusicPtr m_music;
    int m_musicVoice = 0;
    int m_generation = 0;
};

}  // namespace engine::sdl
