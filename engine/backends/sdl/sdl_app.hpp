#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/canvas_painter.hpp"
#include "engine/backends/sdl/dropdown_list.hpp"
#include "engine/backends/sdl/font_library.hpp"
#include "engine/backends/sdl/letterbox.hpp"
#include "engine/backends/sdl/mixer_audio.hpp"
#include "engine/backends/sdl/offscreen_canvas.hpp"
#include "engine/backends/sdl/pointer_input.hpp"
#include "engine/backends/sdl/recorder.hpp"
#include "engine/backends/sdl/sdl_handles.hpp"
#include "engine/backends/sdl/sdl_platform.hpp"
#include "engine/input/keyboard_focus.hpp"
#include "engine/world/engine.hpp"

namespace engine {
class AsyncStoreBackend;
}

namespace engine::sdl {

struct DesktopOptions {
    std::filesystem::path assetsDir;
    std::string firstScene = "splash";
    std::string scene;                           // loaded right after the first
    std::optional<std::filesystem::path> store;  // the default store file when not given
    std::optional<std::filesystem::path> record;
    // Overrides of what the system tells, for testing.
    std::string language, platform, device;
    int windowWidth = 0, windowHeight = 0;  // 0: fit the display
    bool fullScreen = false;
    bool softwareRenderer = false;
    // Ends the game this many seconds after its first frame was shown (benchmarks, smoke
    // tests); below 0, never.
    double quitAfter = -1;
    std::filesystem::path screenshotDir = ".";
    // When the process started, for the start-up time the game reports.
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

// The game on a desktop: one resizable window with the portrait canvas letterboxed in it,
// drawn with the GPU when there is one. It owns the loop: wait for input until the next frame
// is due, hand the input to the engine, run the frame, and draw and present it only when it
// differs from the one on screen. Minimising the window or leaving it pauses the game.
class SdlApp final {
  public:
    SdlApp(Registry& registry, DesktopOptions options, Log& log);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window, the sound, the store and the first scene. False with the reason.
    bool start(std::string& error);
    // Runs until the player or the game ends it.
    void run();
    // One pass of the loop: waits for input at most until the next frame is due, handles it,
    // and runs the frame when it is due. False once the game has ended.
    bool step();
    // Leaves the process at once once the loop ended: the window goes and the sound stops
    // first, then the play's record is finished and the last save made durable, and then the
    // process ends without taking everything down piece by piece (joining the sound thread
    // alone costs a buffer's length). With RE_QUIT_TRACE=1 in the environment it writes when
    // each of these happened (monotonic seconds) on standard error. For the game's own main;
    // tests destroy the app. Returns only where everything is to be taken down piece by piece
    // after all, for the caller to destroy the app: in sanitizer builds, whose leak check runs
    // at the end, and with RE_FULL_TEARDOWN=1 in the environment.
    void leaveNow();

    Engine& engine() { return *m_engine; }
    SDL_Window* window() const { return m_window.get(); }
    SdlPlatform& platform() { return m_platform; }
    MixerAudio& audio() { return m_audio; }
    const Letterbox& letterbox() const { return m_box; }
    const DropdownList& dropdownList() const { return m_dropdown; }
    const KeyboardFocus& keyboardFocus() const { return m_focus; }
    const CanvasPainter& painter() const { return *m_painter; }
    CanvasPainter& painter() { return *m_painter; }
    bool paused() const { return m_paused; }
    std::uint64_t framesRun() const { return m_framesRun; }
    std::uint64_t framesShown() const { return m_framesShown; }
    // Frames whose pictures were not all decoded yet: the screen kept the frame before until
    // they were there.
    std::uint64_t framesHeld() const { return m_framesHeld; }
    // How long the last frame that was drawn took, from its start to its present (seconds).
    double lastFrameSeconds() const { return m_lastFrameSeconds; }
    // Whether the loop sleeps now, waiting for input or the next deadline (tests, benchmarks).
    bool sleeping() const { return m_idleUntil >= 0; }
    // Asleep with nothing due at all: only input (or the network) brings the next frame.
    bool waitingForInput() const { return sleeping() && m_idleUntil >= Component::kStill; }
    // A canvas point in window coordinates, where the mouse would be to touch it.
    PointF canvasToWindow(float x, float y) const;
    // Draws the current frame and reads it back from the window (tests).
    SurfacePtr readFrame();
    // Saves the canvas as a PNG (F12). False with the reason.
    bool screenshot(const std::filesystem::path& file, std::string& error);

  private:
    // Start-up and the start thread (sdl_app_start.cpp).
    struct Making;
    void fillSystemInfo();
    // Opens the sound device, whose thread says when the last sound ended.
    void openSound();
    // The start thread's work: the store, the engine, the first scene and its first frame's
    // pictures and texts, while this thread opens the window.
    void makeGame(Making& made);
    void openStore();
    // Once the start thread is joined: the game meets the window, the painter and the pointer.
    void takeGame(Making& made);

    // The window and its renderer (sdl_app_window.cpp).
    void setHints();
    bool openWindow(std::string& error);
    bool openRenderer(std::string& error);
    // Draws once, out of sight, each way the painter draws, while the game is still being
    // made: a software OpenGL driver compiles its code for each the first time, and the first
    // frame would wait for it.
    void warmUpRenderer();
    void updateLetterbox();

    // Events (sdl_app_events.cpp).
    void handle(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& event);
    void handleWindow(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void focusKey(KeyboardFocus::Key key, Uint32 timestamp);
    void setPausedBy(bool minimised, bool unfocused);

    // The frame loop and its pacing (sdl_app_loop.cpp).
    void startClocks(double now);
    void runFrame(double now);
    // The game time the frame at `now` moves on by.
    double frameStep(double now);
    // Whether the network's reachability changed since the last look.
    bool lookAtNetwork(double now);
    // After a frame: whether the loop may sleep until the engine's next deadline.
    void mayNextSleep(double now, bool changed);
    // RE_FRAME_TRACE: where the time of a long frame went.
    void traceFrame(double began, bool differs);

    // Frames on screen (sdl_app_draw.cpp).
    void listFrame();
    // Lists the frame and draws it when it differs from the one on screen and its pictures
    // are there; whether it differs.
    bool showFrame(double began);
    void drawFrame();
    void firstFrameShown();

    // Making and leaving, the clock and the window's points (sdl_app.cpp).
    PointF windowToCanvas(float x, float y) const;
    // The loop ends: asked to quit, or the game quits.
    void endLoop();
    double seconds() const;

    // Members in the order of making; they go in reverse: the scene's sounds stop before the
    // mixer closes, textures go before their renderer, everything before SDL itself.
    struct SdlSession {
        bool started = false;
        ~SdlSession();
    } m_session;
    Registry& m_registry;
    DesktopOptions m_options;
    Log& m_log;
    WindowPtr m_window;
    RendererPtr m_renderer;
    std::string m_rendererName;
    MixerAudio m_audio;
    SdlPlatform m_platform;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<CanvasPainter> m_painter;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<OffscreenCanvas> m_offscreen;
    DropdownList m_dropdown;
    KeyboardFocus m_focus;
    std::unique_ptr<PointerInput> m_pointer;

    Letterbox m_box;
    DrawList m_frame, m_overlay, m_overlayRows;
    std::uint64_t m_shownSignature = 0;
    bool m_needsRedraw = true;
    std::vector<std::string> m_soon;  // what the scene may show next, for the decoders
    std::string m_preparedScene;

    double m_period = 1.0 / 60;
    double m_nextFrame = 0;
    double m_lastTick = -1;
    double m_nextNetworkCheck = 0;
    double m_quitAt = -1;
    // Sleeping while nothing moves: after a few frames in a row that changed nothing, with no
    // input and nothing due, the loop waits for an event or for the engine's next deadline.
    double m_idleUntil = -1;  // seconds; -1 while ticking
    bool m_slept = false;     // the next frame follows a sleep: its time step is the whole wait
    int m_quietFrames = 0;
    bool m_eventsSinceFrame = false;
    AsyncStoreBackend* m_writer = nullptr;  // the store's writer thread, when it has one
    bool m_done = false;
    double m_quitSeen = 0;  // monotonic seconds, for the quit trace
    bool m_paused = false;
    bool m_minimised = false;
    bool m_unfocused = false;
    std::optional<SDL_FingerID> m_finger;
    std::uint64_t m_framesRun = 0;
    std::uint64_t m_framesShown = 0;
    std::uint64_t m_framesHeld = 0;
    bool m_holding = false;        // the last frame waits for its pictures
    Uint32 m_pictureEvent = 0;     // a decoder finished a picture
    Uint32 m_soundQuietEvent = 0;  // the last sound that played ended
    double m_lastFrameSeconds = 0;
    // With RE_FRAME_TRACE=MS in the environment, each frame longer than MS milliseconds is
    // written on standard error with where its time went.
    struct {
        double threshold = -1;
        double ticked = 0, listed = 0, prepared = 0, drawn = 0, presented = 0;
        // What the painter had counted when the frame was listed.
        std::uint64_t shaped = 0, composed = 0, fromLayer = 0;
        std::size_t decoded = 0;
    } m_phases;
};

}  // namespace engine::sdl
