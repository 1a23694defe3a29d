// The menu's controls show their state in what they draw: the volume slider's fill and handle
// follow its value, and the side of the music switch in force is marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/draw.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;

struct Panel {
    float x, y, w, h, r, g, b, a;
    bool operator==(const Panel&) const = default;
};

// What the object adds to the frame, in order.
std::vector<Panel> drawnBy(GameHarness& h, const std::string& name) {
    engine::DrawList list;
    h.engine().render(list);
    const engine::GameObject* o = h.engine().findAnyObject(name);
    std::vector<Panel> out;
    for (const auto& i : list.items)
        if (i.object == o)
            out.push_back({i.rect.x, i.rect.y, i.rect.w, i.rect.h, i.color.r, i.color.g, i.color.b,
                           i.color.a});
    return out;
}

class MenuControls : public ::testing::Test {
  protected:
    GameHarness h{RE_ASSETS_DIR, "room1"};
    void open(const std::string& op) {
        ASSERT_TRUE(h.started());
        // The loading picture lies over the room for its first moments, and the story and
        // how-to windows over it until they are closed.
        h.run(R"({"do":"wait","seconds":2})");
        h.call("MovesWindow.CloseStory");
        h.call("MovesWindow.CloseHowtoplay");
        h.run(R"({"do":"wait","seconds":1})");
        h.call(op);
        h.run(R"({"do":"wait","seconds":1})");
    }
};

TEST_F(MenuControls, TheSlidersPictureFollowsItsValue) {
    open("BgmManager.OpenBgmWindow");
    auto at = [&](double v) {
        h.run(R"({"do":"slide","object":"VolumeSlider","value":)" + std::to_string(v) + "}");
        return drawnBy(h, "VolumeSlider");
    };
    const auto empty = at(0), third = at(0.3), full = at(1);
    EXPECT_NE(empty, full);
    EXPECT_NE(empty, third);
    EXPECT_NE(third, full);
    // The handle (the last panel) moves right with the value.
    ASSERT_FALSE(empty.empty());
    EXPECT_LT(empty.back().x, third.back().x);
    EXPECT_LT(third.back().x, full.back().x);
}

TEST_F(MenuControls, TheMusicSwitchMarksTheSideInForce) {
    open("MovesWindow.MenuOpen");
    h.tap("MenuMusicOff");
    const auto onWhenOff = drawnBy(h, "MenuMusicOn").size();
    const auto offWhenOff = drawnBy(h, "MenuMusicOff").size();
    EXPECT_GT(offWhenOff, onWhenOff);
    h.tap("MenuMusicOn");
    EXPECT_GT(drawnBy(h, "MenuMusicOn").size(), drawnBy(h, "MenuMusicOff").size());
    EXPECT_EQ(drawnBy(h, "MenuMusicOn").size(), offWhenOff);
}

}  // namespace
