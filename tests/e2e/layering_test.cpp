// Windows and dialogs of the shipped room scene lie as the player sees them: whatever window is
// open, a finger at the centre of each of its buttons reaches that button and nothing that
// lies under it (a window opened from a window lies above it; the quit dialog lies above
// everything, the game-over picture too).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;

void buttonsUnder(const engine::GameObject& o, std::vector<const engine::GameObject*>& out) {
    if (o.getComponent<engine::Button>()) out.push_back(&o);
    for (const auto* child : o.children())
        buttonsUnder(*child, out);
}

struct Case {
    const char* name;
    // What the player does to open it, from a new game's first look at the room.
    std::vector<std::string> steps;
    const char* window;
};

const Case kCases[] = {
    {"story on a first visit", {}, "storywindow"},
    {"instructions under the story", {"MovesWindow.CloseStory"}, "Howto"},
    {"menu", {"close", "MovesWindow.MenuOpen"}, "Menuwindow"},
    {"links from the menu", {"close", "MovesWindow.MenuOpen", "MovesWindow.SNSOpen"}, "SNSwindow"},
    {"instructions from the menu",
     {"close", "MovesWindow.MenuOpen", "MovesWindow.OpenHowtoplay"},
     "Howto"},
    {"volume from the menu",
     {"close", "MovesWindow.MenuOpen", "BgmManager.OpenBgmWindow"},
     "BgmWindow"},
    {"back-to-title dialog from the menu",
     {"close", "MovesWindow.MenuOpen", "TitleDaiarogu.TitleBotton"},
     "Title1"},
    {"hints", {"close", "MovesWindow.HintOpen"}, "HintWindow"},
    {"quit dialog over the story", {"back"}, "End1"},
    {"quit dialog over the links",
     {"close", "MovesWindow.MenuOpen", "MovesWindow.SNSOpen", "back"},
     "End1"},
    {"game over", {"close", "XobAmime1.GameOver"}, "GAMEOVER1"},
    {"quit dialog over the game-over picture", {"close", "XobAmime1.GameOver", "back"}, "End1"},
};

TEST(Layering, EveryButtonOfAnOpenWindowIsWhatAFingerAtItsCentreReaches) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness h(RE_ASSETS_DIR, "room1");
        ASSERT_TRUE(h.started());
        h.run(R"({"do":"set","platform":"Android"})");
        h.run(R"({"do":"wait","seconds":2.5})");
        for (const auto& step : c.steps) {
            if (step == "close") {
                h.call("MovesWindow.CloseStory");
                h.call("MovesWindow.CloseHowtoplay");
            } else if (step == "back") {
                h.run(R"({"do":"key","key":"back"})");
            } else {
                h.call(step);
            }
            h.run(R"({"do":"wait","seconds":1})");
        }
        const auto* window = h.engine().findObject(c.window);
        ASSERT_NE(window, nullptr);
        std::vector<const engine::GameObject*> buttons;
        buttonsUnder(*window, buttons);
        ASSERT_FALSE(buttons.empty());
        for (const auto* button : buttons) {
            EXPECT_EQ(engine::whyUnreachable(h.engine(), *button), "");
        }
    }
}

}  // namespace
