// The desktop game's making and leaving, its clock, and the points between window and canvas.
// Start-up is in sdl_app_start.cpp, the window and its renderer in sdl_app_window.cpp, the
// frame loop in sdl_app_loop.cpp, drawing in sdl_app_draw.cpp and events in sdl_app_events.cpp.
#include "engine/backends/sdl/sdl_app.hpp"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine::sdl {

namespace {
// Whether leaving takes everything down piece by piece: a leak check must see it all freed.
bool fullTeardown() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    const char* wanted = std::getenv("RE_FULL_TEARDOWN");
    return wanted && std::string_view(wanted) == "1";
}

// Seconds on the system's monotonic clock, which other programs read too (the quit trace).
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SdlApp::SdlSession::~SdlSession() {
    if (started) SDL_Quit();
}

SdlApp::SdlApp(Registry& registry, DesktopOptions options, Log& log)
    : m_registry(registry),
      m_options(std::move(options)),
      m_log(log),
      m_audio(m_options.assetsDir, log),
      m_platform(m_audio, log) {}

SdlApp::~SdlApp() {
    if (m_recorder) m_recorder->finish();
    m_pointer.reset();
    m_dropdown.close();
    // The last save is durable before the game goes, and its result still reaches the scene.
    if (m_store) m_store->flush();
    // The scene's components stop their sounds and commit nothing more once the engine goes.
    m_engine.reset();
    m_store.reset();
    m_offscreen.reset();
    m_painter.reset();
    m_fonts.reset();
    m_platform.attachWindow(nullptr);
    m_renderer.reset();
    m_window.reset();
}

void SdlApp::endLoop() {
    if (!m_done) m_quitSeen = monotonicSeconds();
    m_done = true;
}

void SdlApp::leaveNow() {
    // The destructor then finishes the record, the save and the sound as well.
    if (fullTeardown()) return;
    // What the player sees and hears goes first: the window at once, the sound without
    // waiting for the buffer that plays (the device goes with the process). Then the record
    // is finished and the last save made durable, and only then does the process end.
    if (m_window) SDL_HideWindow(m_window.get());
    const double hidden = monotonicSeconds();
    m_audio.silence();
    const double silent = monotonicSeconds();
    if (m_recorder) m_recorder->finish();
    if (m_store) m_store->flush();
    const double saved = monotonicSeconds();
    if (const char* trace = std::getenv("RE_QUIT_TRACE"); trace && std::string_view(trace) == "1")
        std::fprintf(stderr,
                     "roomescape: quit trace: seen=%.6f hidden=%.6f silent=%.6f saved=%.6f "
                     "exit=%.6f\n",
                     m_quitSeen, hidden, silent, saved, monotonicSeconds());
    std::fflush(nullptr);
    std::_Exit(0);
}

double SdlApp::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

PointF SdlApp::canvasToWindow(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window.get(), &ww, &wh);
    auto ratio = PixelRatio::of(ww, wh, m_box.outputWidth, m_box.outputHeight);
    PointF p = m_box.toScreen(x, y);
    return PointF{p.x / ratio.x, p.y / ratio.y};
}

PointF SdlApp::windowToCanvas(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window.get(), &ww, &wh);
    auto ratio = PixelRatio::of(ww, wh, m_box.outputWidth, m_box.outputHeight);
    return m_box.toCanvas(x * ratio.x, y * ratio.y);
}

}  // namespace engine::sdl
