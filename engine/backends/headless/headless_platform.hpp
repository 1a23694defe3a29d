#pragma once
#include <string>
#include <vector>

#include "engine/core/null_audio.hpp"
#include "engine/core/platform.hpp"

namespace engine {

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
