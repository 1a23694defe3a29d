/*
 * Opens web pages and switches the window to and from desktop full screen; failures are logged,
 * and a refused switch leaves the recorded state as it was.
 */
#include "engine/backends/sdl/sdl_platform.hpp"

namespace engine::sdl {

bool SdlPlatform::openPage(const std::string& url) {
    std::string error;
    if (m_pages.open(url, error)) return true;
    m_log.error("the page " + url + " was not opened: " + error);
    return false;
}

void SdlPlatform::setFullScreen(bool fullScreen) {
    // Without an attached window only the recorded flag changes.
    if (m_window &&
        SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        m_log.error(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    m_system.fullScreen = fullScreen;
}

}  // namespace engine::sdl
