#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform.hpp"

namespace engine {

// Sound that goes nowhere: it remembers which voices play, for the trace and for tests.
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

// The platform of a headless run: no window, no sound device, nothing leaves the process.
// Pages "opened" and a quit are only recorded.
class HeadlessPlatform final : public Platform {
  public:
    SystemInfo& system() override { return m_system; }
    AudioOutput& audio() override { return m_audio; }
    bool openPage(const std::string& url) override {
        m_opened.push_back(url);
        return true;
    }
    void setFullScreen(bool fullScreen) override { m_system.fullScreen = fullScreen; }
    void quit() override { m_quit = true; }

    SilentAudio& silentAudio() { return m_audio; }
    const std::vector<std::string>& opened() const { return m_opened; }
    bool quitRequested() const { return m_quit; }

  private:
    SystemInfo m_system;
    SilentAudio m_audio;
    std::vector<std::string> m_opened;
    bool m_quit = false;
};

}  // namespace engine
