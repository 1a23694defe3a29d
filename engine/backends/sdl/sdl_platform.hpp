#pragma once
#include <SDL.h>

#include "engine/backends/sdl/mixer_audio.hpp"
#include "engine/backends/sdl/page_opener.hpp"
#include "engine/core/log.hpp"
#include "engine/core/platform.hpp"

namespace engine::sdl {

// The engine's services on a Linux desktop: the system's facts, sound through the mixer,
// pages in the desktop's browser, the window's full-screen switch and the end of the loop.
class SdlPlatform final : public Platform {
  public:
    SdlPlatform(MixerAudio& audio, Log& log) : m_audio(audio), m_log(log) {}

    SystemInfo& system() override { return m_system; }
    AudioOutput& audio() override { return m_audio; }
    bool openPage(const std::string& url) override;
    void setFullScreen(bool fullScreen) override;
    void quit() override { m_quit = true; }

    void attachWindow(SDL_Window* window) { m_window = window; }
    bool quitRequested() const { return m_quit; }
    PageOpener& pages() { return m_pages; }

  private:
    MixerAudio& m_audio;
    Log& m_log;
    SystemInfo m_system;
    PageOpener m_pages;
    SDL_Window* m_window = nullptr;
    bool m_quit = false;
};

}  // namespace engine::sdl
