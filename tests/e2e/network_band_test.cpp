// The red band that says the network is gone lies under every window of the room and over
// none of the room's own buttons (it has its own place in the menu row), nor over any caption,
// spot or arrow of any view or close-up in any state, nor over anything of the title and the
// endings: no panel, text or button that it would be drawn over shares its rect.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;

// Drawing order: the roots in order, each object before its children.
void order(const engine::GameObject& o, std::map<const engine::GameObject*, int>& at) {
    at[&o] = static_cast<int>(at.size());
    for (const auto* child : o.children())
        order(*child, at);
}

bool meets(const engine::RectF& r, const engine::RectF& b) {
    return r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h;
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
        if (meets(r, b) && meets(r, canvas) && at[o.get()] < at[band]) out.push_back(o->name());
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

// Each cell of the two strips (the 125 views, the 41 close-ups) as it stands in the viewport
// when it is the one shown: every caption (each variant, shown or not), spot, arrow and close
// button it holds, and every text drawn on it, keeps clear of the band.
void cellsClearOf(engine::Engine& e, const char* strip, const engine::RectF& band,
                  std::vector<std::string>& out, int& cells) {
    const auto* panel = e.findObject(strip);
    const auto* viewport = e.findObject("RoomViewport");
    ASSERT_TRUE(panel && viewport) << strip;
    const engine::RectF shown = e.canvasRect(*viewport);
    for (const auto* cell : panel->children()) {
        ++cells;
        const engine::RectF c = e.canvasRect(*cell);
        std::vector<const engine::GameObject*> todo(cell->children().begin(),
                                                    cell->children().end());
        while (!todo.empty()) {
            const auto* o = todo.back();
            todo.pop_back();
            for (const auto* child : o->children())
                todo.push_back(child);
            const auto* text = o->getComponent<engine::Text>();
            const bool caption = o->name().find("Caption") != std::string::npos;
            if (!caption && !o->getComponent<engine::Button>() && !(text && !text->text->empty()))
                continue;
            engine::RectF r = e.canvasRect(*o);
            r.x += shown.x - c.x;
            r.y += shown.y - c.y;
            if (meets(r, band)) out.push_back(o->name());
        }
    }
}

TEST(NetworkBand, CoversNoCaptionSpotOrArrowOfAnyView) {
    GameHarness h(RE_ASSETS_DIR, "room1");
    ASSERT_TRUE(h.started());
    goOffline(h);
    auto& e = h.engine();
    const auto* band = e.findObject("NetworkWindow");
    ASSERT_TRUE(band && band->activeInHierarchy());
    const engine::RectF b = e.canvasRect(*band);
    std::vector<std::string> covered;
    int cells = 0;
    cellsClearOf(e, "PanelRooms", b, covered, cells);
    cellsClearOf(e, "PanelItems", b, covered, cells);
    EXPECT_EQ(cells, 125 + 41);
    EXPECT_EQ(joined(covered), "");
    // The view's tap caption, which shows over the caption band, and the blinking icon, which
    // lies inside the band.
    const auto* tap = e.findObject("TapCaption");
    ASSERT_TRUE(tap);
    EXPECT_FALSE(meets(e.canvasRect(*tap), b));
    const auto* icon = e.findObject("on1");
    ASSERT_TRUE(icon);
    const engine::RectF i = e.canvasRect(*icon);
    EXPECT_TRUE(i.x >= b.x && i.y >= b.y && i.x + i.w <= b.x + b.w && i.y + i.h <= b.y + b.h);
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

// The title's offer to resume a game the system ended in the background, made while offline:
// the offer lies over the band, and the band over nothing of the title.
TEST(NetworkBand, LiesUnderTheTitlesResumeOffer) {
    support::TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    {
        GameHarness h(RE_ASSETS_DIR, "room1", file);
        ASSERT_TRUE(h.started());
        h.frames(2);
        h.setFlags({5});
        h.call("MovesWindow.Save");
        h.setFlags({84});
        h.run(R"({"do":"pause"})");
    }
    GameHarness h(RE_ASSETS_DIR, "title", file);
    ASSERT_TRUE(h.started());
    goOffline(h);
    const auto* offer = h.engine().findAnyObject("SaveOfferWindow");
    ASSERT_TRUE(offer && offer->activeInHierarchy());
    EXPECT_EQ(joined(covered(h.engine())), "");
    std::map<const engine::GameObject*, int> at;
    for (const auto& o : h.engine().objects())
        if (!o->parent()) order(*o, at);
    EXPECT_GT(at[offer], at[h.engine().findObject("NetworkWindow")]);
}

}  // namespace
