// The desktop game's start: the sound, the store and its writer thread, and the start thread
// that makes the game while this one opens the window.
#include <cstdlib>
#include <exception>
#include <future>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL_image.h>

#include "engine/backends/sdl/frame_pictures.hpp"
#include "engine/backends/sdl/picture_decoder.hpp"
#include "engine/backends/sdl/scene_read_ahead.hpp"
#include "engine/backends/sdl/sdl_app.hpp"
#include "engine/backends/sdl/system_probe.hpp"
#include "engine/store/async_store.hpp"

namespace engine::sdl {

// What the start thread is given and what it makes; the frame thread reads what it made only
// once it is joined.
struct SdlApp::Making {
    std::future<std::optional<Letterbox>> box;  // the window's output, once it is open
    std::future<void> rendererMade;
    bool loaded = false;
    std::vector<std::pair<std::string, DecodedPicture>> firstPictures;
    std::exception_ptr failure;
};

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

void SdlApp::openSound() {
    // The audio thread says when the last sound ended; the loop then lets the device rest.
    static const Uint32 soundQuiet = SDL_RegisterEvents(1);
    m_soundQuietEvent = soundQuiet;
    m_audio.open([] {
        if (soundQuiet == static_cast<Uint32>(-1)) return;
        SDL_Event e{};
        e.type = soundQuiet;
        SDL_PushEvent(&e);
    });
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
    openSound();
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
    Making made;
    made.box = output.get_future();
    made.rendererMade = rendererMade.get_future();
    std::thread making([this, &made] { makeGame(made); });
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
    if (made.failure) std::rethrow_exception(made.failure);
    if (!windowOpen) return false;
    if (!made.loaded) {
        error = "the first scene could not be loaded (the log above says why)";
        return false;
    }
    takeGame(made);
    return true;
}

void SdlApp::makeGame(Making& made) {
    try {
        openStore();
        m_engine =
            std::make_unique<Engine>(m_registry, m_platform, *m_store, m_log,
                                     EngineConfig{m_options.assetsDir, m_options.firstScene});
        m_engine->setSceneReadAhead(std::make_unique<ThreadedSceneReadAhead>(m_registry));
        m_fonts = std::make_unique<FontLibrary>(m_log, m_platform.system().language);
        m_fonts->openRegular();
        // The first scene starts (reading what the store holds) before a named one replaces
        // it. The scene's starts run here, before the first frame, so that what they show is
        // decoded with the rest.
        made.loaded = m_engine->startFirstScene();
        if (made.loaded && !m_options.scene.empty()) {
            m_engine->runPendingStarts();
            made.loaded = m_engine->loadSceneNow(m_options.scene);
        }
        if (made.loaded) m_engine->runPendingStarts();
        if (auto fit = made.box.get(); fit && made.loaded) {
            m_engine->setScreenSize(static_cast<float>(fit->outputWidth),
                                    static_cast<float>(fit->outputHeight));
            DrawList first;
            m_engine->render(first);
            made.firstPictures =
                decodeFramePictures(m_options.assetsDir, first, CanvasPainter::pictureScale(*fit));
            made.rendererMade.wait();
            shapeFrameTexts(m_options.assetsDir, m_log, *m_fonts, first, *fit);
        }
    } catch (...) {
        made.failure = std::current_exception();
    }
    // What SDL keeps for each thread (its error text) goes with the thread.
    SDL_TLSCleanup();
}

void SdlApp::takeGame(Making& made) {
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
    m_painter->adopt(std::move(made.firstPictures));
    m_pointer = std::make_unique<PointerInput>(*m_engine, m_dropdown);
    m_pointer->setRecorder(m_recorder.get());
    startClocks(seconds());
}

}  // namespace engine::sdl
