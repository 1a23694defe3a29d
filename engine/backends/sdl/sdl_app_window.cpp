// The desktop game's window and its renderer: how they are opened, readied before the first
// frame, and fitted with the canvas when the window changes size.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/backends/sdl/sdl_app.hpp"

namespace engine::sdl {

namespace {
// Threads the software OpenGL driver draws with (see setHints).
constexpr const char* kSoftwareGlThreads = "6";

// A window of the canvas' shape that fills most of the display's usable height.
void fittingWindowSize(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        width = 540;
        height = 960;
        return;
    }
    double h = usable.h * 0.9, w = h * Engine::kCanvasWidth / Engine::kCanvasHeight;
    if (w > usable.w * 0.9) {
        w = usable.w * 0.9;
        h = w * Engine::kCanvasHeight / Engine::kCanvasWidth;
    }
    width = std::max(180, static_cast<int>(w));
    height = std::max(320, static_cast<int>(h));
}
}  // namespace

void SdlApp::setHints() {
    // Room pictures are drawn smaller than they are made; smoothing keeps them clean.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Fingers are handled as fingers; mouse events made from them would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A windowed game must not switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "roomescape");
    // Where the only OpenGL is the software one (llvmpipe: a machine or a virtual one without
    // a GPU), it splits each frame over a thread per core and waits for the slowest; on a
    // busy machine one thread the system runs late makes the frame late. A few threads draw
    // this game's frames as soon (a frame blends a few screens of pixels) and wait for fewer.
    // The same pixels whatever the count; a count set from outside stays. Set before any other
    // thread may read the environment.
    setenv("LP_NUM_THREADS", kSoftwareGlThreads, 0);
}

bool SdlApp::openWindow(std::string& error) {
    auto noDisplay = [&](const std::string& why) {
        error = "no display to open the window on (" + why +
                "); on a machine without one run it under Xvfb: xvfb-run -s \"-screen 0 "
                "1080x1920x24\" roomescape, or play a script with --headless";
        return false;
    };
    // Only what the game uses (sound comes later): the controller subsystems can stall
    // start-up for seconds.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    m_session.started = true;
    // Without a display SDL falls back to drawing where nobody sees it; only a caller who
    // asks for that by name (SDL_VIDEODRIVER) gets it.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted))
        return noDisplay("only the " + driver + " video driver is available");

    int w = m_options.windowWidth, h = m_options.windowHeight;
    if (w <= 0 || h <= 0) fittingWindowSize(w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window.reset(SDL_CreateWindow("roomescape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                    h, flags));
    if (!m_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window.get(), 180, 320);
    return true;
}

bool SdlApp::openRenderer(std::string& error) {
    if (!m_options.softwareRenderer)
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!m_renderer)
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1,
                                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC));
    if (!m_renderer)
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    // Making a GPU renderer hides and shows the window once; that is no player leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer.get(), &info);
    m_rendererName = info.name ? info.name : "?";

    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(m_window.get());
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
        m_period = 1.0 / std::clamp(mode.refresh_rate, 30, 240);
    return true;
}

void SdlApp::warmUpRenderer() {
    // The painter's ways of drawing: pictures and texts (the renderer's own format) and
    // textures made by code, blended, tinted and smoothed, smaller and larger than they are.
    SDL_Renderer* r = m_renderer.get();
    const Uint32 white[16] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                              0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
    auto blendAll = [&] {
        for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888}) {
            TexturePtr t(SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, 4, 4));
            if (!t) continue;
            SDL_UpdateTexture(t.get(), nullptr, white, 16);
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
            SDL_SetTextureColorMod(t.get(), 0, 0, 0);
            SDL_SetTextureAlphaMod(t.get(), 128);
            for (float side : {2.f, 8.f}) {
                const SDL_FRect d{0, 0, side, side};
                SDL_RenderCopyF(r, t.get(), nullptr, &d);
            }
        }
    };
    blendAll();
    // The same into the painter's layer (a texture drawn into), and the layer copied to the
    // output one to one as it stands.
    TexturePtr layer(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8));
    if (layer && SDL_SetRenderTarget(r, layer.get()) == 0) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        blendAll();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetTextureBlendMode(layer.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer.get(), SDL_ScaleModeNearest);
        const SDL_Rect d{0, 0, 8, 8};
        SDL_RenderCopy(r, layer.get(), nullptr, &d);
    }
    // Drawn now, not at the first present; nothing of it is ever shown, as the first frame
    // starts by clearing everything.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

void SdlApp::updateLetterbox() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer.get(), &w, &h) != 0) return;
    Letterbox box = Letterbox::fit(w, h);
    if (box == m_box) return;
    m_box = box;
    m_needsRedraw = true;
    if (m_engine) m_engine->setScreenSize(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace engine::sdl
