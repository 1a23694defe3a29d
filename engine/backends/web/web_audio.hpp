#pragma once
#include "engine/core/platform.hpp"

namespace engine::web {

// Voices played by the page through Web Audio; the page fetches and decodes each clip once.
class WebAudio final : public AudioOutput {
  public:
    int play(const AudioClip& clip, bool loop, float volume) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;

  private:
    int m_next = 1;
};

}  // namespace engine::web
