// A tap is whole or nothing: when the fader cannot start the tap's scene change (another one
// runs), nothing else of the tap happens either: no banner hidden, no advertisement shown, no
// flag written, no sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world/widgets.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/persistence.hpp"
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

const char* const kScenes[] = {"splash", "gdpr", "title", "room1", "ending1", "ending2"};

// The game's real scene, with a resume snapshot waiting, so that the title's offer to resume is
// up and its answers can act.
std::unique_ptr<GameHarness> playing(const std::string& scene) {
    auto h = std::make_unique<GameHarness>(RE_ASSETS_DIR, scene);
    EXPECT_TRUE(h->started());
    h->frames(1);
    // A snapshot offers something only when it holds more than the save.
    h->flagManager().flags[1] = true;
    EXPECT_TRUE(game::writeResumeSnapshot(h->engine()));
    h->flagManager().flags[1] = false;
    EXPECT_TRUE(game::hasResumeSnapshot(h->engine()));
    EXPECT_TRUE(h->engine().loadSceneNow(scene));
    h->frames(1);
    return h;
}

// The names of the scene's buttons that call anything.
std::vector<std::string> buttons(GameHarness& h) {
    std::vector<std::string> out;
    for (auto& o : h.engine().objects())
        if (o->alive())
            if (auto* b = o->getComponent<engine::Button>(); b && !b->onClick.empty())
                out.push_back(o->name());
    return out;
}
engine::Button* button(GameHarness& h, const std::string& name) {
    auto* object = h.engine().findAnyObject(name);
    return object ? object->getComponent<engine::Button>() : nullptr;
}

// Every operation a button of a scene calls, called as the tap would when no change runs: the
// ones that start a change of scene must say so, or a tap during a fade would act in part.
TEST(WholeTaps, EveryOperationThatChangesTheSceneIsMarkedSo) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        auto h = playing(scene);
        for (const auto& name : buttons(*h))
            for (std::size_t i = 0;; ++i) {
                ASSERT_FALSE(game::FadeManager::Instance(h->engine())->fading());
                auto* b = button(*h, name);
                if (!b || i >= b->onClick.size()) break;  // all called, or gone with an earlier one
                const auto binding = b->onClick[i];
                if (!binding.op) continue;
                binding.invoke();
                h->frames(1);
                if (!game::FadeManager::Instance(h->engine())->fading()) continue;
                EXPECT_TRUE(binding.op->changesScene)
                    << name << ": " << binding.op->name << " changes the scene";
                h = playing(scene);  // a change runs now; the rest are called on a fresh copy
            }
    }
}

// During a fade, every tap on a button whose operations change the scene is refused whole.
TEST(WholeTaps, DuringAFadeEveryTapThatWouldChangeTheSceneIsRefusedWhole) {
    int refused = 0;
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        auto h = playing(scene);
        game::FadeManager::Instance(h->engine())->LoadLevel(scene, 1000);
        h->frames(1);
        ASSERT_TRUE(game::FadeManager::Instance(h->engine())->fading());
        for (const auto& name : buttons(*h)) {
            auto* b = button(*h, name);
            if (std::none_of(b->onClick.begin(), b->onClick.end(),
                             [](const engine::Binding& c) { return c.op && c.op->changesScene; }))
                continue;
            h->clearTrace();
            EXPECT_FALSE(h->engine().click(*b)) << name;
            h->frames(1);
            EXPECT_EQ(h->events("refused").size(), 1u) << name;
            EXPECT_EQ(h->effects({"ad", "sound", "flag", "store", "scene", "open", "active"}),
                      Lines{})
                << name;
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
