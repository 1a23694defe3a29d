// The red band that says the network is gone lies under every window of the room and over
// none of the room's own buttons (the menu row above it), nor over anything of the title and
// the endings: no panel, text or button that it would be drawn over shares its rect.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;

// Drawing order: the roots in order, each object before its children.
void order(const engine::GameObject& o, std::map<const engine::GameObject*, int>& at) {
    at[&o] = static_cast<int>(at.size());
    for (const auto* child : o.children())
        order(*child, at);
}

bool within(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// What of the screen the band is drawn over: the shown buttons, texts and window panels under
// it in drawing order whose rect meets its own, by name; in the room, of its windows and its
// own buttons only (the view's caption band lies under the band).
std::vector<std::string> covered(engine::Engine& e, bool windowsOnly = false) {
    const auto* band = e.findObject("NetworkWindow");
    if (!band || !band->activeInHierarchy()) return {"(no band shows)"};
    std::map<const engine::GameObject*, int> at;
    for (const auto& o : e.objects())
        if (!o->parent()) order(*o, at);
    const engine::RectF b = e.canvasRect(*band);
    const engine::RectF canvas{0, 0, engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight};
    std::vector<std::string> out;
    for (const auto& o : e.objects()) {
        if (!o->alive() || !o->activeInHierarchy() || within(o.get(), band)) continue;
        if (windowsOnly && within(o.get(), e.findObject("PanelRooms"))) continue;
        const auto* text = o->getComponent<engine::Text>();
        const bool reads = text && !text->text->empty() && text->color->a > 0.1f;
        // A window's panel is a picture that takes taps.
        const auto* image = o->getComponent<engine::Image>();
        const bool panel = image && image->raycastTarget && !o->getComponent<engine::Button>();
        if (!reads && !panel && !o->getComponent<engine::Button>()) continue;
        const engine::RectF r = e.canvasRect(*o);
        const bool meets = r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h;
        const bool onCanvas = r.x < canvas.w && r.x + r.w > 0 && r.y < canvas.h && r.y + r.h > 0;
        if (meets && onCanvas && at[o.get()] < at[band]) out.push_back(o->name());
    }
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

void goOffline(GameHarness& h) {
    h.run(R"({"do":"wait","seconds":2.5})");
    h.run(R"({"do":"set","network":false})");
    h.run(R"({"do":"wait","seconds":0.5})");
}

TEST(NetworkBand, CoversNoWindowOfTheRoom) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"MovesWindow.CloseStory"},
        {"close", "MovesWindow.MenuOpen"},
        {"close", "MovesWindow.MenuOpen", "MovesWindow.SNSOpen"},
        {"close", "MovesWindow.MenuOpen", "BgmManager.OpenBgmWindow"},
        {"close", "MovesWindow.MenuOpen", "TitleDaiarogu.TitleBotton"},
        {"close", "MovesWindow.HintOpen"},
        {"close", "XobAmime1.GameOver"},
    };
    for (const auto& steps : cases) {
        GameHarness h(RE_ASSETS_DIR, "room1");
        ASSERT_TRUE(h.started());
        goOffline(h);
        std::string name;
        for (const auto& step : steps) {
            if (step == "close") {
                h.call("MovesWindow.CloseStory");
                h.call("MovesWindow.CloseHowtoplay");
            } else {
                h.call(step);
            }
            name += step + " ";
            h.run(R"({"do":"wait","seconds":1})");
        }
        EXPECT_EQ(joined(covered(h.engine(), true)), "") << name;
    }
}

TEST(NetworkBand, CoversNothingOfTheTitleOrTheEndings) {
    for (const char* scene : {"title", "ending1", "ending2"}) {
        GameHarness h(RE_ASSETS_DIR, scene);
        ASSERT_TRUE(h.started()) << scene;
        goOffline(h);
        h.run(R"({"do":"wait","seconds":4})");
        EXPECT_EQ(joined(covered(h.engine())), "") << scene;
    }
}

}  // namespace
