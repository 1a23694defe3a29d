// A tap is whole or nothing: when the fader cannot start the tap's scene change (another one
// runs), nothing else of the tap happens either: no banner hidden, no advertisement shown, no
// flag written, no sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/state/fade_manager.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;
using Lines = std::vector<std::string>;

std::string wait(double seconds) {
    return R"({"do":"wait","seconds":)" + std::to_string(seconds) + "}";
}

struct Case {
    const char* name;
    const char* scene;
    // Plays up to the moment of the tap, while a scene change runs.
    std::function<void(GameHarness&)> before;
    const char* button;
    const char* sceneNow;
};

const Case kCases[] = {
    {"the ending still brightening: back to the title with the interstitial", "room1",
     [](GameHarness& h) {
         h.call("Moves.GameEnding1");
         h.run(wait(2.5));
         ASSERT_EQ(h.engine().sceneName(), "ending1");
         // The fixture's cover shields the buttons for 6 s; the moment in question is the
         // brightening, so it goes now.
         h.engine().destroy(*h.engine().findObject("Cover1"));
     },
     "AdTitleButton", "ending1"},
    {"the title dialog's yes 1 s after entering the room", "title",
     [](GameHarness& h) {
         h.tap("NewGameButton");
         h.run(wait(3));
         ASSERT_EQ(h.engine().sceneName(), "room1");
         h.tap("TitleAskButton");
     },
     "TitleYes", "room1"},
    {"the ending's way back to the title, tapped again while its change runs", "ending1",
     [](GameHarness& h) {
         h.run(wait(6.5));
         h.tap("TitleButton");
         h.run(wait(1));
     },
     "AdTitleButton", "ending1"},
};

TEST(WholeTaps, ATapWhoseSceneChangeTheFaderRefusesDoesNothingElse) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness h("front", c.scene);
        ASSERT_TRUE(h.started());
        h.frames(1);
        c.before(h);
        ASSERT_TRUE(game::FadeManager::Instance(h.engine())->fading());
        h.clearTrace();
        h.tap(c.button);
        h.run(wait(0.5));
        auto effects = h.effects({"ad", "sound", "flag", "store", "scene", "open"});
        // Advertisements asked for before the tap may arrive meanwhile; that is no effect of it.
        std::erase_if(effects, [](const std::string& e) { return e.find(" loaded") != e.npos; });
        EXPECT_EQ(effects, Lines{});
        EXPECT_EQ(h.events("refused").size(), 1u);
        EXPECT_EQ(h.engine().sceneName(), c.sceneNow);
    }
}

TEST(WholeTaps, OnceTheChangeIsOverTheSameTapActsWhole) {
    GameHarness h("front", "ending1");
    h.frames(1);
    h.run(wait(6.5));
    ASSERT_FALSE(game::FadeManager::Instance(h.engine())->fading());
    h.clearTrace();
    h.tap("TitleButton");
    EXPECT_TRUE(h.events("refused").empty());
    auto ads = h.effects({"ad"});
    EXPECT_FALSE(ads.empty()) << "the banners are hidden";
    h.run(wait(7));
    EXPECT_EQ(h.engine().sceneName(), "title");
}

}  // namespace
