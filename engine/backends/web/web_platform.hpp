#pragma once
#include <string>

#include "engine/backends/web/web_audio.hpp"
#include "engine/core/platform.hpp"

namespace engine::web {

// What the browser tells about the device, and the services the page gives.
class WebPlatform final : public Platform {
  public:
    // Reads language, platform and network from the page.
    WebPlatform();

    SystemInfo& system() override { return m_system; }
    AudioOutput& audio() override { return m_audio; }
    bool openPage(const std::string& url) override;
    void setFullScreen(bool fullScreen) override;
    void quit() override;

    bool quitRequested() const { return m_quit; }

  private:
    SystemInfo m_system;
    WebAudio m_audio;
    bool m_quit = false;
};

}  // namespace engine::web
