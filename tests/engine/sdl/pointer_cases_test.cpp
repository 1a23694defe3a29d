// The table of pointer cases (tests/fixtures/pointer_cases.json) played in the desktop window
// under SDL's dummy video driver: the mouse for one pointer, touches for several fingers, every
// point through the window's letterbox (the table's wide screen, with bars at the sides).
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/backends/sdl/sdl_app.hpp"
#include "engine/world/widgets.hpp"
#include "game/register.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

// Plays a JSON table of pointer steps through a real SdlApp and compares the resulting widget
// state with what each case expects. SetUp reads the table, sizes the window from it and starts
// the app on the "pointer" scene. Steps given in canvas coordinates are mapped to window or screen
// points and pushed on SDL's event queue, so the app receives them only when frames() next steps
// it. The app is built on the fixture's registry and log, and TearDown destroys it while both
// still exist.
class DesktopPointerCases : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the app starts, because SDL picks its drivers from the environment when it
        // initialises; the final 1 replaces a value already there.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game::registerGame(registry);
        std::ifstream in(std::string(RE_FIXTURES_DIR) + "/pointer_cases.json");
        table = json::parse(in);
        engine::sdl::DesktopOptions o;
        o.assetsDir = std::filesystem::path(RE_FIXTURES_DIR) / "web";
        o.scene = "pointer";
        o.store = dir.path() / "store.sqlite3";
        o.language = "English";
        o.screenshotDir = dir.path();
        o.windowWidth = table["screen"]["width"].get<int>();
        o.windowHeight = table["screen"]["height"].get<int>();
        app = std::make_unique<engine::sdl::SdlApp>(registry, o, log);
        std::string error;
        ASSERT_TRUE(app->start(error)) << error;
        frames(2);
    }
    void TearDown() override {
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    void frames(int n) {
        // Progress is measured by framesRun(), since a step need not run a frame. The cap keeps
        // the loop finite: n = 2 allows at most 100 steps.
        auto target = app->framesRun() + static_cast<std::uint64_t>(n);
        for (int i = 0; i < 50 * n && app->framesRun() < target; ++i)
            ASSERT_TRUE(app->step());
    }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative number on error, so a dropped event fails here too.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void mouse(const std::string& what, float x, float y) {
        auto p = app->canvasToWindow(x, y);
        SDL_Event e{};
        if (what == "move") {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(app->window());
            // A motion event carries the buttons held during it; the left one is set, so the move
            // reads as part of a drag.
            e.motion.state = SDL_BUTTON_LMASK;
            // Mouse events hold whole window pixels, so the fraction is cut off: 100.7 becomes
            // 100.
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
        } else {
            // Whatever is neither "move" nor "press" is sent as a release; finger() follows the
            // same rule.
            e.type = what == "press" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(app->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = what == "press" ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
        }
        push(e);
    }
    void finger(const std::string& what, float x, float y, int finger) {
        auto s = app->letterbox().toScreen(x, y);
        SDL_Event e{};
        e.type = what == "press"  ? SDL_FINGERDOWN
                 : what == "move" ? SDL_FINGERMOTION
                                  : SDL_FINGERUP;
        e.tfinger.fingerId = finger + 1;
        // SDL gives touch positions as fractions of the window, not pixels: a screen x of 480 in
        // an output 1920 wide is sent as 0.25.
        e.tfinger.x = s.x / static_cast<float>(app->letterbox().outputWidth);
        e.tfinger.y = s.y / static_cast<float>(app->letterbox().outputHeight);
        push(e);
    }

    support::TempDir dir;
    engine::Registry registry;
    engine::Log log;
    json table;
    std::unique_ptr<engine::sdl::SdlApp> app;
};

TEST_F(DesktopPointerCases, TheWindowReachesWhatAFingerWould) {
    for (const auto& c : table["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        // Loading the scene afresh keeps one case's slider, choice and panel position from
        // reaching the next.
        ASSERT_TRUE(app->engine().loadSceneNow("pointer"));
        frames(1);
        for (const auto& step : c["steps"]) {
            const auto what = step[0].get<std::string>();
            const auto x = step[1].get<float>(), y = step[2].get<float>();
            // A step is [what, x, y] for the mouse; a fourth element is the finger's number and
            // makes it a touch.
            if (step.size() > 3)
                finger(what, x, y, step[3].get<int>());
            else
                mouse(what, x, y);
            // Each step gets its own frame, so a press and its release are not queued together for
            // one frame.
            frames(1);
        }
        frames(1);
        EXPECT_EQ(app->engine().findObject("PanelRooms")->localPosition().x,
                  c["strip"].get<float>());
        // "slider" and "choice" are optional in a case, while "strip" is checked for each.
        if (c.contains("slider")) {
            // Window pixels are coarser than the canvas: within a pixel's worth.
            EXPECT_NEAR(app->engine().findObject("Slider")->getComponent<engine::Slider>()->value(),
                        c["slider"].get<float>(), 0.01);
        }
        if (c.contains("choice")) {
            EXPECT_EQ(
                app->engine().findObject("CountryList")->getComponent<engine::Dropdown>()->value(),
                c["choice"].get<int>());
        }
    }
    // The fixture carries no country flags, so the list's rows are drawn without them.
    auto errors = log.errors();
    std::erase_if(errors, [](const std::string& e) { return e.find("pictures/flags/") != e.npos; });
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

}  // namespace
