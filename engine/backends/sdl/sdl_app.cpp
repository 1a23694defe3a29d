#include "engine/backends/sdl/sdl_app.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string_view>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL_image.h>

#include "engine/backends/sdl/frame_pictures.hpp"
#include "engine/backends/sdl/picture_decoder.hpp"
#include "engine/backends/sdl/scene_read_ahead.hpp"
#include "engine/backends/sdl/system_probe.hpp"
#include "engine/drawing/frame_signature.hpp"
#include "engine/store/async_store.hpp"

namespace engine::sdl {

namespace {
constexpr double kMaxFrameTime = 0.1;          // a stall must not make the game jump ahead
constexpr double kNetworkCheckInterval = 2.0;  // seconds between looks at the interfaces
constexpr double kPausedWait = 0.5;            // how long a paused game sleeps per pass
// Frames in a row that change nothing before the loop sleeps: what a frame changed (a flag,
// the network) may show only on the next one or two, through the components that follow it.
constexpr int kQuietFramesBeforeSleep = 3;
// Threads the software OpenGL driver draws with (see setHints).
constexpr const char* kSoftwareGlThreads = "6";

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

void SdlApp::openStore() {
    auto file = m_options.store ? *m_options.store : defaultStorePath();
    std::unique_ptr<StoreBackend> backend = SqliteStoreBackend::open(file, m_log);
    if (!backend) {
        m_log.error("no store could be made at " + file.string() +
                    ": this play's progress will not be kept");
        backend = std::make_unique<MemoryStoreBackend>();
    } else {
        // Commits go to a writer thread, so no fsync holds up a frame.
        auto writer = std::make_unique<AsyncStoreBackend>(std::move(backend));
        m_writer = writer.get();
        backend = std::move(writer);
    }
    m_store = std::make_unique<Store>(std::move(backend), m_log);
}

void SdlApp::fillSystemInfo() {
    SystemInfo& sys = m_platform.system();
    sys.language = m_options.language.empty() ? languageFromEnvironment() : m_options.language;
    sys.deviceModel = m_options.device.empty() ? deviceModel() : m_options.device;
    sys.platform = m_options.platform.empty() ? "LinuxPlayer" : m_options.platform;
    sys.networkReachable = networkReachable();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && !(sys.region = regionOfTag(v)).empty()) break;
    }
}

bool SdlApp::start(std::string& error) {
#if defined(__GLIBC__)
    // Pictures' pixels come and go by the megabyte; at a fixed threshold they go straight back
    // to the system when freed, instead of growing the heap for good once the allocator's
    // threshold has crept up past them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (m_options.record) {
        m_recorder = Recorder::create(*m_options.record, error);
        if (!m_recorder) return false;
    }
    // SDL's hints are set before another thread may read them.
    setHints();
    fillSystemInfo();
    m_platform.system().fullScreen = m_options.fullScreen;
    if (const char* trace = std::getenv("RE_FRAME_TRACE")) m_phases.threshold = std::atof(trace);
    // The audio thread says when the last sound ended; the loop then lets the device rest.
    static const Uint32 soundQuiet = SDL_RegisterEvents(1);
    m_soundQuietEvent = soundQuiet;
    m_audio.open([] {
        if (soundQuiet == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = soundQuiet;
        SDL_PushEvent(&e);
    });
    // The picture libraries start here, once, before the start thread's first decode.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    holdPixelFormats();
    // Opening the window takes the longest; meanwhile another thread opens the store, makes
    // the engine, loads the first scene (and the named one), decodes the pictures the first
    // frame shows and shapes its texts. Only it touches the game until it is joined; this
    // thread makes the window and its renderer, touching nothing of the game. Drawing the
    // texts shares SDL's pixel formats with making the renderer, so it waits for that.
    std::promise<std::optional<Letterbox>> output;
    std::promise<void> rendererMade;
    bool loaded = false;
    std::vector<std::pair<std::string, DecodedPicture>> firstPictures;
    std::exception_ptr failure;
    std::thread making([&, box = output.get_future(),
                        renderer = rendererMade.get_future()]() mutable {
        try {
            openStore();
            m_engine =
                std::make_unique<Engine>(m_registry, m_platform, *m_store, m_log,
                                         EngineConfig{m_options.assetsDir, m_options.firstScene});
            m_engine->setSceneReadAhead(std::make_unique<ThreadedSceneReadAhead>(m_registry));
            m_fonts = std::make_unique<FontLibrary>(m_log, m_platform.system().language);
            m_fonts->openRegular();
            // The first scene starts (reading what the store holds) before a named one
            // replaces it. The scene's starts run here, before the first frame, so
            // that what they show is decoded with the rest.
            loaded = m_engine->startFirstScene();
            if (loaded && !m_options.scene.empty()) {
                m_engine->runPendingStarts();
                loaded = m_engine->loadSceneNow(m_options.scene);
            }
            if (loaded) m_engine->runPendingStarts();
            if (auto fit = box.get(); fit && loaded) {
                m_engine->setScreenSize(static_cast<float>(fit->outputWidth),
                                        static_cast<float>(fit->outputHeight));
                DrawList first;
                m_engine->render(first);
                firstPictures = decodeFramePictures(m_options.assetsDir, first,
                                                    CanvasPainter::pictureScale(*fit));
                renderer.wait();
                shapeFrameTexts(m_options.assetsDir, m_log, *m_fonts, first, *fit);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // What SDL keeps for each thread (its error text) goes with the thread.
        SDL_TLSCleanup();
    });
    bool windowOpen = openWindow(error);
    std::optional<Letterbox> expected;
    if (windowOpen) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(m_window.get(), &w, &h);
        expected = Letterbox::fit(w, h);
    }
    output.set_value(expected);
    windowOpen = windowOpen && openRenderer(error);
    if (windowOpen) warmUpRenderer();
    rendererMade.set_value();
    making.join();
    if (failure) std::rethrow_exception(failure);
    if (!windowOpen) return false;
    if (!loaded) {
        error = "the first scene could not be loaded (the log above says why)";
        return false;
    }
    m_platform.attachWindow(m_window.get());
    // A scene start may have asked to leave full screen before there was a window.
    if (m_platform.system().fullScreen != m_options.fullScreen)
        m_platform.setFullScreen(m_platform.system().fullScreen);
    updateLetterbox();
    m_engine->setScreenSize(static_cast<float>(m_box.outputWidth),
                            static_cast<float>(m_box.outputHeight));
    // Pictures are decoded on worker threads; each one done wakes the loop to upload it.
    static const Uint32 pictureDone = SDL_RegisterEvents(1);
    m_pictureEvent = pictureDone;
    m_painter = std::make_unique<CanvasPainter>(m_renderer.get(), m_options.assetsDir, m_log,
                                                *m_fonts, PictureLoading::Ahead, [] {
                                                    if (pictureDone == static_cast<Uint32>(-1))
                                                        return;
                                                    SDL_Event e{};
                                                    e.type = pictureDone;
                                                    SDL_PushEvent(&e);
                                                });
    m_painter->adopt(std::move(firstPictures));
    m_pointer = std::make_unique<PointerInput>(*m_engine, m_dropdown);
    m_pointer->setRecorder(m_recorder.get());
    double now = seconds();
    m_nextFrame = now;
    m_nextNetworkCheck = now + kNetworkCheckInterval;
    return true;
}

void SdlApp::run() {
    while (step()) {
    }
}

bool SdlApp::step() {
    if (m_done) return false;
    double now = seconds();
    double wait = m_paused ? kPausedWait : m_nextFrame - now;
    if (!m_paused && m_idleUntil >= 0) wait = std::min(m_idleUntil, m_nextNetworkCheck) - now;
    if (m_quitAt >= 0) wait = std::min(wait, m_quitAt - now);
    SDL_Event event;
    // Whole milliseconds, at most a day: SDL takes an int.
    int timeout = static_cast<int>(std::ceil(std::clamp(wait, 0.0, 86400.0) * 1000));
    bool pictures = false;
    if (timeout > 0 ? SDL_WaitEventTimeout(&event, timeout) : SDL_PollEvent(&event)) {
        pictures = event.type == m_pictureEvent;
        handle(event);
        while (!m_done && SDL_PollEvent(&event)) {
            pictures = pictures || event.type == m_pictureEvent;
            handle(event);
        }
        m_eventsSinceFrame = true;
    }
    now = seconds();
    if (m_idleUntil >= 0 &&
        (m_eventsSinceFrame || now >= std::min(m_idleUntil, m_nextNetworkCheck))) {
        // Woken: by input, the next deadline or a look at the network. The frame runs now.
        m_idleUntil = -1;
        m_slept = true;
        m_nextFrame = std::min(m_nextFrame, now);
    }
    // A frame held for its pictures runs again as soon as a decoder is done.
    if (m_holding && pictures) m_nextFrame = std::min(m_nextFrame, now);
    if (m_quitAt >= 0 && now >= m_quitAt) endLoop();
    if (m_done) return false;
    if (m_paused) {
        // A pause stops game time, asleep or not: the next frame's step is clamped to
        // kMaxFrameTime like any other.
        m_slept = false;
        m_idleUntil = -1;
        m_quietFrames = 0;
        // Nothing runs, but an uncovered window still shows the last frame.
        if (m_needsRedraw) {
            listFrame();
            drawFrame();
        }
        return true;
    }
    if (m_idleUntil < 0 && now >= m_nextFrame) runFrame(now);
    return !m_done;
}

void SdlApp::runFrame(double now) {
    // After a sleep the game time catches up with the whole wait in one step, as the frames
    // it slept through would have: nothing moved meanwhile and nothing fell due before its end.
    const double began = seconds();
    double dt = m_lastTick < 0 ? m_period
                : m_slept      ? std::max(now - m_lastTick, 0.0)
                               : std::clamp(now - m_lastTick, 0.0, kMaxFrameTime);
    m_lastTick = now;
    m_slept = false;
    bool outside = std::exchange(m_eventsSinceFrame, false);
    // What the writer thread has stored (or failed to) since the last frame.
    m_store->deliverResults();
    updateLetterbox();
    m_engine->tick(dt);
    m_phases.ticked = seconds();
    ++m_framesRun;
    if (m_recorder) m_recorder->frame();
    if (m_engine->quitRequested() || m_platform.quitRequested()) {
        endLoop();
        return;
    }
    if (now >= m_nextNetworkCheck) {
        bool reachable = networkReachable();
        if (reachable != m_platform.system().networkReachable) outside = true;
        m_platform.system().networkReachable = reachable;
        m_platform.pages().reap();
        m_nextNetworkCheck = now + kNetworkCheckInterval;
    }

    listFrame();
    FrameSignature signature;
    signature.add(m_frame);
    signature.add(m_overlay);
    signature.add(m_overlayRows);
    signature.add(static_cast<std::uint64_t>(m_box.outputWidth) << 32 |
                  static_cast<std::uint64_t>(m_box.outputHeight));
    const bool differs = m_needsRedraw || signature.value() != m_shownSignature;
    m_phases.listed = seconds();
    m_phases.prepared = m_phases.drawn = m_phases.presented = m_phases.listed;
    const std::uint64_t shaped = m_painter->textsShaped();
    const std::size_t decoded = m_painter->picturesDecoded();
    const std::uint64_t composed = m_painter->layersComposed();
    const std::uint64_t fromLayer = m_painter->framesFromLayer();
    if (differs || m_painter->hasWork()) {
        // A frame is drawn once every picture it shows is decoded; until then the screen keeps
        // the frame before (the game goes on), so no frame ever waits for a decoder.
        if (differs) {
            m_soon.clear();
            m_engine->forecastPictures(m_soon);
        }
        bool sceneChanged = m_engine->sceneName() != m_preparedScene;
        m_preparedScene = m_engine->sceneName();
        const DrawList* lists[] = {&m_frame, &m_overlay, &m_overlayRows};
        // Before the first frame there is nothing to keep smooth: this thread decodes too.
        bool ready = m_painter->prepare(lists, m_soon, m_box, sceneChanged, m_framesShown == 0);
        m_phases.prepared = m_phases.drawn = m_phases.presented = seconds();
        m_holding = differs && !ready;
        if (differs && ready) {
            drawFrame();
            m_shownSignature = signature.value();
            m_lastFrameSeconds = seconds() - began;
        } else if (differs) {
            ++m_framesHeld;
        }
        outside = outside || differs;
    }
    mayNextSleep(now, outside);
    if (m_phases.threshold >= 0) {
        const double end = seconds();
        auto ms = [](double from, double to) { return (to - from) * 1000; };
        if (ms(began, end) > m_phases.threshold)
            std::fprintf(
                stderr,
                "roomescape: frame %llu (%s, %s) took %.2f ms: tick %.2f, list %.2f, "
                "prepare %.2f, draw %.2f, present %.2f, rest %.2f; %zu items, texts "
                "shaped %llu, pictures decoded %zu; layer %s (%zu items)\n",
                static_cast<unsigned long long>(m_framesRun), m_engine->sceneName().c_str(),
                !differs    ? "unchanged"
                : m_holding ? "held"
                            : "drawn",
                ms(began, end), ms(began, m_phases.ticked), ms(m_phases.ticked, m_phases.listed),
                ms(m_phases.listed, m_phases.prepared), ms(m_phases.prepared, m_phases.drawn),
                ms(m_phases.drawn, m_phases.presented), ms(m_phases.presented, end),
                m_frame.items.size(),
                static_cast<unsigned long long>(m_painter->textsShaped() - shaped),
                m_painter->picturesDecoded() - decoded,
                m_painter->layersComposed() != composed     ? "composed"
                : m_painter->framesFromLayer() != fromLayer ? "copied"
                                                            : "not used",
                m_painter->layerItems());
    }
    // Behind by more than a frame (a stall): start counting afresh rather than catch up.
    m_nextFrame += m_period;
    if (m_nextFrame < now) m_nextFrame = now + m_period;
}

void SdlApp::mayNextSleep(double now, bool changed) {
    const bool busy = changed || m_pointer->pressed() || m_finger || m_dropdown.isOpen() ||
                      m_recorder || (m_writer && m_writer->handingOver()) ||
                      m_engine->sceneChangeWaiting();
    m_quietFrames = busy ? 0 : m_quietFrames + 1;
    if (m_quietFrames < kQuietFramesBeforeSleep) return;
    double still = m_engine->stillFor();
    if (still >= Component::kStill)
        m_idleUntil = Component::kStill;
    else if (still > 2 * m_period)
        m_idleUntil = now + still;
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

void SdlApp::listFrame() {
    m_engine->render(m_frame);
    m_focus.appendDraw(*m_engine, m_frame);
    m_overlay.clear();
    m_overlayRows.clear();
    m_dropdown.appendDraw(m_overlay, m_overlayRows);
}

void SdlApp::drawFrame() {
    m_painter->drawFrame(m_frame, m_box);
    if (!m_overlay.items.empty()) {
        m_painter->draw(m_overlay, m_box);
        m_painter->draw(m_overlayRows, m_box, &m_dropdown.panel());
    }
    m_phases.drawn = seconds();
    SDL_RenderPresent(m_renderer.get());
    m_phases.presented = seconds();
    m_painter->endFrame();
    m_needsRedraw = false;
    if (++m_framesShown == 1) {
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            m_options.launched)
                      .count();
        char line[160];
        std::snprintf(line, sizeof line, "first frame shown %.0f ms after start (%s renderer%s)",
                      ms, m_rendererName.c_str(), m_audio.silent() ? ", no sound" : "");
        m_log.info(line);
        if (m_options.quitAfter >= 0) m_quitAt = seconds() + m_options.quitAfter;
        // Texts shaped ahead that the first frame did not draw after all.
        m_fonts->forgetKept();
#if defined(__GLIBC__)
        // What the threads that made the game freed (the scene files' parse, above all) stays
        // in their own heaps unless handed back: some 3 MiB. Under a millisecond, once.
        malloc_trim(0);
#endif
    }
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

SurfacePtr SdlApp::readFrame() {
    listFrame();
    m_painter->drawFrame(m_frame, m_box);
    if (!m_overlay.items.empty()) {
        m_painter->draw(m_overlay, m_box);
        m_painter->draw(m_overlayRows, m_box, &m_dropdown.panel());
    }
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, m_box.outputWidth, m_box.outputHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888));
    if (s && SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                  s->pitch) != 0)
        s.reset();
    SDL_RenderPresent(m_renderer.get());
    m_painter->endFrame();
    return s;
}

bool SdlApp::screenshot(const std::filesystem::path& file, std::string& error) {
    if (!m_offscreen)
        m_offscreen = std::make_unique<OffscreenCanvas>(m_options.assetsDir, m_log,
                                                        m_platform.system().language);
    m_offscreen->drawEngine(*m_engine);
    return m_offscreen->savePng(file, error);
}

}  // namespace engine::sdl
