// The game in a real window on a display of its own (Xvfb), driven through SDL's event queue
// as a player's mouse and fingers would drive it. The window is 600 x 900, wider than the
// canvas, so every point goes through the letterbox.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/backends/sdl/sdl_app.hpp"
#include "game/state/flag_manager.hpp"
#include "tests/engine/sdl/pixels.hpp"
#include "tests/engine/sdl/probe_scene.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/virtual_display.hpp"

namespace {

using engine::sdl::SdlApp;

class DesktopWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display.ok()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh)";
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sdltest::registerProbeGame(registry);
    }
    void TearDown() override { app.reset(); }

    void open(const std::string& scene = "", bool record = true) {
        engine::sdl::DesktopOptions o;
        o.assetsDir = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";
        o.scene = scene;
        if (record) o.record = dir.path() / "play.jsonl";
        o.store = dir.path() / "store.sqlite3";
        o.language = "English";
        o.screenshotDir = dir.path();
        o.windowWidth = 600;
        o.windowHeight = 900;
        app = std::make_unique<SdlApp>(registry, o, log);
        std::string error;
        ASSERT_TRUE(app->start(error)) << error;
        frames(2);
    }
    // Runs the loop until that many more frames have run.
    void frames(int n) {
        auto target = app->framesRun() + static_cast<std::uint64_t>(n);
        for (int i = 0; i < 50 * n && app->framesRun() < target; ++i)
            ASSERT_TRUE(app->step());
    }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void mouse(Uint32 type, float canvasX, float canvasY) {
        auto p = app->canvasToWindow(canvasX, canvasY);
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(app->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(p.y);
        push(e);
    }
    void click(float x, float y) {
        mouse(SDL_MOUSEBUTTONDOWN, x, y);
        mouse(SDL_MOUSEBUTTONUP, x, y);
        frames(1);
    }
    void finger(Uint32 type, float canvasX, float canvasY) {
        auto s = app->letterbox().toScreen(canvasX, canvasY);
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = s.x / static_cast<float>(app->letterbox().outputWidth);
        e.tfinger.y = s.y / static_cast<float>(app->letterbox().outputHeight);
        push(e);
    }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        push(e);
    }
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.windowID = SDL_GetWindowID(app->window());
        push(e);
    }
    sdltest::Probe& probe() { return *app->engine().findFirst<sdltest::Probe>(); }

    support::VirtualDisplay display;
    support::TempDir dir;
    engine::Registry registry;
    engine::Log log;
    std::unique_ptr<SdlApp> app;
};

TEST_F(DesktopWindow, OpensDrawsTheSplashAndAClickRunsTheButtonsOperation) {
    open();
    ASSERT_TRUE(app->window());
    EXPECT_STREQ(SDL_GetWindowTitle(app->window()), "roomescape");
    EXPECT_GE(app->framesShown(), 1u);
    EXPECT_EQ(app->engine().sceneName(), "splash");

    auto frame = sdltest::asArgb(app->readFrame().get());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->w, app->letterbox().outputWidth);
    auto centre = app->letterbox().toScreen(540, 1200);
    EXPECT_TRUE(sdltest::near(
        sdltest::pixel(frame.get(), static_cast<int>(centre.x), static_cast<int>(centre.y)),
        {250, 160, 30}));
    EXPECT_TRUE(sdltest::near(sdltest::pixel(frame.get(), 5, 450), {0, 0, 0}));  // a bar
    // The title's text is drawn (dark strokes on the orange).
    int dark = 0;
    auto a = app->letterbox().toScreen(40, 380), b = app->letterbox().toScreen(1040, 540);
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
            if (sdltest::pixel(frame.get(), x, y).r < 100) ++dark;
    EXPECT_GT(dark, 200);

    // F12 keeps the whole canvas at its own size, whatever the window's.
    key(SDL_SCANCODE_F12);
    frames(1);
    std::vector<std::filesystem::path> shots;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == ".png") shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    auto shot = sdltest::asArgb(engine::sdl::SurfacePtr(IMG_Load(shots[0].c_str())).get());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 1080);
    EXPECT_TRUE(sdltest::near(sdltest::pixel(shot.get(), 540, 1200), {250, 160, 30}));

    auto& flags = app->engine().findFirst<game::FlagManager>()->flags;
    flags[5] = true;
    click(540, 1460);  // Reset, bound to FlagManager.ResetFlags
    EXPECT_FALSE(flags[5]);
}

// The layer a frame is copied from is a texture the window's own renderer drew into: the
// frame shows the pixels of drawing each item onto the window, bars and all.
TEST_F(DesktopWindow, AFrameFromTheLayerShowsThePixelsOfDrawingEachItem) {
    open();
    auto layered = sdltest::asArgb(app->readFrame().get());
    ASSERT_TRUE(layered);
    EXPECT_GE(app->painter().framesFromLayer(), 1u);
    EXPECT_GE(app->painter().layerItems(), 2u);
    app->painter().setLayered(false);
    const auto fromLayer = app->painter().framesFromLayer();
    auto direct = sdltest::asArgb(app->readFrame().get());
    ASSERT_TRUE(direct);
    EXPECT_EQ(app->painter().framesFromLayer(), fromLayer);
    ASSERT_EQ(layered->h, direct->h);
    ASSERT_EQ(layered->pitch, direct->pitch);
    int differing = 0;
    for (int y = 0; y < direct->h; ++y)
        for (int x = 0; x < direct->w; ++x) {
            auto a = sdltest::pixel(layered.get(), x, y), b = sdltest::pixel(direct.get(), x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(DesktopWindow, MouseAndFingerTapsKeysAndPausesReachTheGame) {
    open("input");
    click(270, 360);
    EXPECT_EQ(probe().hits, 1);
    click(810, 360);  // behind the shield
    EXPECT_EQ(probe().wrong, 0);

    finger(SDL_FINGERDOWN, 270, 360);
    finger(SDL_FINGERMOTION, 300, 380);
    finger(SDL_FINGERUP, 300, 380);
    frames(1);
    EXPECT_EQ(probe().hits, 2);

    key(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_EQ(probe().backs, 1);
    key(SDL_SCANCODE_AC_BACK);
    frames(1);
    EXPECT_EQ(probe().backs, 2);

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    app->step();
    EXPECT_TRUE(app->paused());
    auto ran = app->framesRun();
    app->step();
    EXPECT_EQ(app->framesRun(), ran);  // nothing runs while the player is away
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    frames(1);
    EXPECT_FALSE(app->paused());
    EXPECT_EQ(probe().pauses, (std::vector<bool>{true, false}));
}

// With nothing moving the loop sleeps instead of ticking, wakes for input at once and by
// itself for the next delayed call, and game time keeps up with the time it slept.
TEST_F(DesktopWindow, AStillSceneSleepsUntilInputOrTheNextCallAndGameTimeKeepsUp) {
    open("input", false);
    auto untilAsleep = [&] {
        for (int i = 0; i < 60 && !app->sleeping(); ++i)
            ASSERT_TRUE(app->step());
        ASSERT_TRUE(app->sleeping());
    };
    untilAsleep();
    // A click after a sleep starts what it starts with one frame's step: the time slept goes
    // to the frame that wakes, not to the click's own (where a fade begun by the click would
    // skip its first part, or all of it).
    const double gameAsleep = app->engine().time();
    const auto realAsleep = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    click(270, 360);
    EXPECT_EQ(probe().hits, 1) << "a click wakes the loop and reaches the game";
    ASSERT_EQ(probe().hitSteps.size(), 1u);
    EXPECT_LT(probe().hitSteps[0], 0.05);
    EXPECT_NEAR(
        app->engine().time() - gameAsleep,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realAsleep).count(), 0.1)
        << "game time still keeps up with the sleep";
    untilAsleep();

    // A call due in 0.3 s (scheduled as a frame would, then the loop woken once).
    app->engine().invoke(probe(), "Hit", 0.3);
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    push(wake);
    const double gameBefore = app->engine().time();
    const auto realBefore = std::chrono::steady_clock::now();
    const auto ranBefore = app->framesRun();
    for (int i = 0; i < 200 && probe().hits < 2; ++i)
        ASSERT_TRUE(app->step());
    EXPECT_EQ(probe().hits, 2);
    const double realSlept =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realBefore).count();
    EXPECT_GE(app->engine().time() - gameBefore, 0.3);
    EXPECT_NEAR(app->engine().time() - gameBefore, realSlept, 0.1);
    // Ticking at the display's rate would have run about 18 frames meanwhile.
    EXPECT_LE(app->framesRun() - ranBefore, 8u);
}

TEST_F(DesktopWindow, TheCountryListScrollsByWheelAndChoosesByClick) {
    open("input");
    click(540, 760);
    ASSERT_TRUE(app->dropdownList().isOpen());
    float offset = app->dropdownList().offset();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -3;
    wheel.wheel.preciseY = -3;
    push(wheel);
    frames(1);
    EXPECT_FLOAT_EQ(app->dropdownList().offset(), offset + 3 * app->dropdownList().rowHeight());

    const auto& list = app->dropdownList();
    float y = list.panel().y + list.rowHeight() * 0.5f;
    int row = list.rowAt(500, y);
    ASSERT_EQ(row, 3);
    click(500, y);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(probe().chosen, std::vector<int>{3});
}

TEST_F(DesktopWindow, AQuitEndsTheLoopAndThePlayReplaysHeadless) {
    open("input");
    click(270, 360);
    click(340, 1260);  // the slider, to a quarter
    frames(3);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    bool running = true;
    for (int i = 0; i < 10 && running; ++i)
        running = app->step();
    EXPECT_FALSE(running);
    auto slid = probe().slid;
    app.reset();

    std::ifstream in(dir.path() / "play.jsonl");
    std::stringstream script;
    script << in.rdbuf();
    sdltest::ProbeScene replay;
    replay.play(script.str());
    EXPECT_EQ(replay.probe().hits, 1);
    EXPECT_EQ(replay.probe().slid, slid);
    ASSERT_EQ(slid.size(), 1u);
    EXPECT_NEAR(slid[0], 0.25f, 0.002f);  // the click lands on a whole window point
}

// The scene's starts run while the window is still being made: a start that leaves full
// screen, as the game does on some phones, finds no window yet, and the window that then
// opens in full screen still leaves it.
TEST_F(DesktopWindow, AStartThatLeavesFullScreenBeforeTheWindowIsThereStillLeavesIt) {
    for (const char* device : {"Google Pixel 3 XL", "Desktop PC"}) {
        SCOPED_TRACE(device);
        engine::sdl::DesktopOptions o;
        o.assetsDir = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";
        o.scene = "leave_full";
        o.store = dir.path() / "store.sqlite3";
        o.device = device;
        o.fullScreen = true;
        o.windowWidth = 600;
        o.windowHeight = 900;
        app = std::make_unique<SdlApp>(registry, o, log);
        std::string error;
        ASSERT_TRUE(app->start(error)) << error;
        frames(2);
        const bool leaves = std::string(device) != "Desktop PC";
        EXPECT_EQ((SDL_GetWindowFlags(app->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                      SDL_WINDOW_FULLSCREEN_DESKTOP,
                  !leaves);
        EXPECT_EQ(app->platform().system().fullScreen, !leaves);
        app.reset();
    }
}

// The executable itself: it opens its window, shows a frame and ends when told; without a
// display it says so.
TEST(DesktopExecutable, StartsShowsAFrameAndEndsOrSaysThereIsNoDisplay) {
    std::string base = std::string(RE_GAME_EXE) + " --assets " + RE_FIXTURES_DIR +
                       "/sdl --window 540x960 --quit-after 0.3";
    auto run = [](const std::string& command, int& status) {
        std::string out;
        if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p))
                out += buf;
            status = pclose(p);
        }
        return out;
    };
    int status = -1;
    std::string out = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + base, status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("xvfb-run"), std::string::npos) << out;

    support::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb is not installed";
    // Leaving at once, and taking everything down first as a leak check wants it.
    for (const char* teardown : {"0", "1"}) {
        out = run(std::string("SDL_AUDIODRIVER=dummy RE_FULL_TEARDOWN=") + teardown + " " + base,
                  status);
        EXPECT_EQ(status, 0) << teardown << ": " << out;
        EXPECT_NE(out.find("first frame shown"), std::string::npos) << out;
    }
}

}  // namespace
