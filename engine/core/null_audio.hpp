#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/platform.hpp"

namespace engine {

// Sound that goes nowhere, the engine's one null audio device: the headless runner's sound, and
// the desktop's when the machine has no sound device. It remembers which voices play, for the
// trace and for tests.
class SilentAudio final : public AudioOutput {
  public:
    int play(const AudioClip& clip, bool loop, float volume) override;
    void playOnce(const AudioClip& clip, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;

    struct Voice {
        std::string clip;
        bool loop;
        float volume;
    };
    const std::unordered_map<int, Voice>& voices() const { return m_voices; }
    // The clips started, in order (one-shots included); a long run keeps the latest few
    // thousand.
    const std::vector<std::string>& started() const { return m_started; }

  private:
    std::unordered_map<int, Voice> m_voices;
    std::vector<std::string> m_started;
    int m_next = 1;
};

}  // namespace engine
