// The first minutes of the shipped game played with the keyboard alone, in a real desktop
// window (SDL's dummy video driver): Tab and the arrow keys move the focus between the
// controls a finger could tap, Return taps the focused one through the window's pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/ads/ad_services.hpp"
#include "engine/backends/sdl/sdl_app.hpp"
#include "engine/input/spoken_text.hpp"
#include "engine/world/widgets.hpp"
#include "game/register.hpp"
#include "game/state/flag_manager.hpp"
#include "tests/engine/sdl/pixels.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::sdl::SdlApp;

class KeyboardPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game::registerGame(registry);
        engine::sdl::DesktopOptions o;
        o.assetsDir = RE_ASSETS_DIR;
        o.store = dir.path() / "store.sqlite3";
        o.language = "English";
        o.softwareRenderer = true;
        o.windowWidth = 540;
        o.windowHeight = 960;
        app = std::make_unique<SdlApp>(registry, o, log);
        std::string error;
        ASSERT_TRUE(app->start(error)) << error;
    }
    void TearDown() override {
        app.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Runs the loop until the condition holds, for at most that many seconds of frames, or
    // until the loop sleeps waiting for input: no more frames would change anything.
    template <class F>
    bool until(F done, double seconds = 10) {
        const auto target = app->framesRun() + static_cast<std::uint64_t>(seconds * 60);
        while (app->framesRun() < target) {
            if (done()) return true;
            if (!app->step()) return false;
            if (app->waitingForInput()) break;
        }
        return done();
    }
    void frames(int n) {
        const auto target = app->framesRun() + static_cast<std::uint64_t>(n);
        until([&] { return app->framesRun() >= target; }, n / 60.0 + 1);
    }
    void key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        frames(1);
    }
    std::string focused() {
        const auto* o = app->keyboardFocus().focused(app->engine());
        return o ? o->name() : "";
    }
    // Every control the focus visits going round once with Tab.
    std::set<std::string> round() {
        std::set<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            key(SDL_SCANCODE_TAB);
            if (!seen.insert(focused()).second) break;
        }
        return seen;
    }
    // Tabs to the named control (failing when the focus never reaches it), then presses Return.
    void press(const std::string& name) {
        for (int i = 0; i < 80 && focused() != name; ++i)
            key(SDL_SCANCODE_TAB);
        ASSERT_EQ(focused(), name);
        key(SDL_SCANCODE_RETURN);
        frames(30);
    }
    bool inScene(const std::string& scene) {
        return app->engine().sceneName() == scene && !app->engine().sceneChangeWaiting();
    }

    support::TempDir dir;
    engine::Registry registry;
    engine::Log log;
    std::unique_ptr<SdlApp> app;
};

TEST_F(KeyboardPlay, TheFirstMinutesFromTheConsentScreenToTheFirstPickUp) {
    ASSERT_TRUE(until([&] { return inScene("gdpr"); }, 15));
    frames(30);
    // Arrow keys walk the same ring as Tab, the other way round with Up and Shift-Tab.
    key(SDL_SCANCODE_TAB);
    const std::string first = focused();
    ASSERT_FALSE(first.empty());
    {
        // The focus shows: a ring just above the focused control, a dark band with a white
        // line inside it, one of which stands out 3:1 or more from the window around it.
        const auto r = app->engine().canvasRect(*app->engine().findAnyObject(first));
        auto frame = sdltest::asArgb(app->readFrame().get());
        ASSERT_TRUE(frame);
        auto at = [&](float above) {
            const auto p = app->letterbox().toScreen(r.x + r.w / 2, r.y - above);
            return sdltest::pixel(frame.get(), static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const sdltest::Rgb dark = at(8), light = at(2), window = at(24);
        EXPECT_TRUE(sdltest::near(dark, {5, 41, 102}, 20));
        EXPECT_TRUE(sdltest::near(light, {255, 255, 255}, 20));
        EXPECT_GE(std::max(sdltest::contrast(dark, window), sdltest::contrast(light, window)), 3.0);
    }
    key(SDL_SCANCODE_DOWN);
    key(SDL_SCANCODE_UP);
    EXPECT_EQ(focused(), first);
    key(SDL_SCANCODE_TAB);
    key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), first);

    // The country list by keys: Enter opens it, letters jump through it, Enter chooses.
    press("CountryList");
    for (SDL_Keycode letter : {SDLK_j, SDLK_j, SDLK_j, SDLK_j}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = letter;
        e.key.keysym.scancode = SDL_SCANCODE_J;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        frames(1);
    }
    key(SDL_SCANCODE_RETURN);
    frames(10);
    EXPECT_EQ(app->engine().findAnyObject("CountryName")->getComponent<engine::Text>()->text.get(),
              " Japan, JP");

    press("SelectButton");
    ASSERT_TRUE(until([&] { return inScene("title"); }, 15));
    // The title brightens (three seconds) before it takes a choice: a press before the end of
    // its fade is refused.
    ASSERT_TRUE(until([&] { return app->engine().sceneChangeMayStart(); }, 10));
    press("NewGameButton");
    ASSERT_TRUE(until([&] { return inScene("room1"); }, 15));
    // The room shows once its loading cover goes (a second and a half).
    frames(150);

    // What a screen reader is told: the story's words, not the caption of the view the
    // story covers; then the focused control's name; then, with the windows closed, the
    // caption (as the browser's live region carries them).
    engine::SpokenText spoken;
    auto say = [&] {
        return spoken.update(app->engine(), app->keyboardFocus().focused(app->engine()))
            .value_or("");
    };
    const std::string caption = "Changing room: the door to the bath hall";
    const std::string story = say();
    EXPECT_NE(story.find("Tsuru-no-yu"), std::string::npos) << story;
    EXPECT_EQ(story.find(caption), std::string::npos) << story;
    EXPECT_EQ(say(), "") << "told twice";

    // The story lies over the room: only its own button takes the focus, nothing under it.
    EXPECT_EQ(round(), std::set<std::string>{"StoryCloseButton"});
    EXPECT_EQ(say(), "Close");
    press("StoryCloseButton");
    frames(60);
    const std::string howto = say();
    EXPECT_NE(howto.find("How to play"), std::string::npos) << howto;
    press("HowtoCloseButton");
    frames(60);
    const std::string room = say();
    EXPECT_NE(room.find(caption), std::string::npos) << room;
    EXPECT_EQ(room.find("Tsuru-no-yu"), std::string::npos) << room;
    const auto controls = round();
    EXPECT_TRUE(controls.count("MenuButton") && controls.count("View001Right") &&
                controls.count("View001Spot2"))
        << "the room's controls are not all in reach";

    auto* flags = app->engine().findFirst<game::FlagManager>();
    ASSERT_NE(flags, nullptr);
    auto flagsOn = [&] {
        int on = 0;
        for (int i = 0; i < 256; ++i)
            on += flags->flags[i] ? 1 : 0;
        return on;
    };
    const int before = flagsOn();
    press("View001Spot2");
    press("View004Spot1");
    frames(30);
    EXPECT_GT(flagsOn(), before) << "the pick-up set no flag";
    press("CloseUp_ITEM10_1Close");
    frames(60);
    EXPECT_TRUE(app->engine().findAnyObject("Icon10_1")->activeInHierarchy());

    // The music's volume by keys: Left and Right move the focused slider by tenths of its
    // range, from wherever a finger left it; Up and Down leave it for the next control.
    press("MenuButton");
    press("MenuVolume");
    frames(60);
    auto* slider = app->engine().findAnyObject("VolumeSlider")->getComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    for (int i = 0; i < 20 && focused() != "VolumeSlider"; ++i)
        key(SDL_SCANCODE_TAB);
    ASSERT_EQ(focused(), "VolumeSlider");
    struct Case {
        float from;  // negative: as the key before left it
        SDL_Scancode key;
        float value;
    };
    const Case cases[] = {
        {1.f, SDL_SCANCODE_LEFT, 0.9f},    {-1, SDL_SCANCODE_LEFT, 0.8f},
        {-1, SDL_SCANCODE_RIGHT, 0.9f},    {-1, SDL_SCANCODE_RIGHT, 1.f},
        {-1, SDL_SCANCODE_RIGHT, 1.f},     {0.85f, SDL_SCANCODE_LEFT, 0.8f},
        {0.85f, SDL_SCANCODE_RIGHT, 0.9f}, {0.f, SDL_SCANCODE_LEFT, 0.f},
    };
    say();
    for (const auto& c : cases) {
        if (c.from >= 0) slider->setValue(c.from);
        key(c.key);
        EXPECT_NEAR(slider->value(), c.value, 1e-4) << "from " << c.from;
        EXPECT_EQ(focused(), "VolumeSlider");
    }
    // The level is told as it moves.
    EXPECT_EQ(say(), "0 %");
    key(SDL_SCANCODE_DOWN);
    EXPECT_NE(focused(), "VolumeSlider");
    EXPECT_NEAR(slider->value(), 0.f, 1e-4);
}

}  // namespace
