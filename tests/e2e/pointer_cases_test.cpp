// The table of pointer cases (tests/fixtures/pointer_cases.json) played through the headless
// runner's press, move and release, as a finger would; the desktop window and the browser play
// the same table (tests/engine/sdl/pointer_cases_test.cpp, tests/web/pointer.test.mjs).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using nlohmann::json;

json pointerCases() {
    std::ifstream in(std::string(RE_FIXTURES_DIR) + "/pointer_cases.json");
    return json::parse(in);
}

TEST(PointerCases, TheRunnerReachesWhatAFingerWould) {
    const json table = pointerCases();
    ASSERT_FALSE(table["cases"].empty());
    support::GameHarness h("web", "pointer");
    ASSERT_TRUE(h.started());
    for (const auto& c : table["cases"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        ASSERT_TRUE(h.engine().loadSceneNow("pointer"));
        h.frames(1);
        for (const auto& step : c["steps"]) {
            json line{{"do", step[0]}, {"x", step[1]}, {"y", step[2]}};
            if (step.size() > 3) line["finger"] = step[3];
            h.run(line.dump());
        }
        h.frames(1);
        EXPECT_EQ(h.engine().findObject("PanelRooms")->localPosition().x, c["strip"].get<float>());
        if (c.contains("slider")) {
            EXPECT_FLOAT_EQ(
                h.engine().findObject("Slider")->getComponent<engine::Slider>()->value(),
                c["slider"].get<float>());
        }
        if (c.contains("choice")) {
            EXPECT_EQ(
                h.engine().findObject("CountryList")->getComponent<engine::Dropdown>()->value(),
                c["choice"].get<int>());
        }
    }
    EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
}

// A tap by name presses where a finger would, the centre of the object's visible part, and a
// script that names something a finger cannot reach there stops with the reason; the browser
// page's `object` command answers the same table (tests/web/pointer.test.mjs).
TEST(PointerCases, ATapByNameThatNoFingerCouldMakeStopsTheScript) {
    json named = pointerCases()["named"];
    ASSERT_FALSE(named.empty());
    // Hidden by the game's code, which the page's commands cannot do.
    named.push_back({{"object", "Go1"}, {"why", R"("Go1" is hidden)"}});
    for (const auto& c : named) {
        const std::string object = c["object"].get<std::string>();
        SCOPED_TRACE(object);
        support::GameHarness h("web", "pointer");
        h.frames(1);
        h.engine().findObject("Go1")->setActive(false);
        const engine::FingerReach reach =
            engine::fingerReach(h.engine(), *h.engine().findAnyObject(object));
        std::istringstream script(R"({"do":"tap","object":")" + object + "\"}\n");
        std::string error;
        const int status = h.runner().run(script, error);
        if (c.contains("why")) {
            EXPECT_EQ(reach.why, c["why"].get<std::string>());
            EXPECT_EQ(status, 2);
            EXPECT_NE(error.find(c["why"].get<std::string>()), std::string::npos) << error;
            EXPECT_EQ(h.engine().findObject("PanelRooms")->localPosition().x, 0) << "nothing acted";
        } else {
            ASSERT_TRUE(reach.reaches()) << reach.why;
            EXPECT_NEAR(reach.at->x, c["tapAt"][0].get<float>(), 0.01);
            EXPECT_NEAR(reach.at->y, c["tapAt"][1].get<float>(), 0.01);
            EXPECT_EQ(status, 0) << error;
            h.frames(1);
            EXPECT_EQ(h.engine().findObject("PanelRooms")->localPosition().x,
                      c["strip"].get<float>());
        }
    }
}

TEST(PointerCases, ATapByPointReachesSlidersToo) {
    support::GameHarness h("web", "pointer");
    h.frames(1);
    h.run(R"({"do":"tap","x":340,"y":1460})");
    EXPECT_FLOAT_EQ(h.engine().findObject("Slider")->getComponent<engine::Slider>()->value(),
                    0.25f);
    // Half on the canvas: the visible half's centre is pressed.
    h.engine().findObject("Go2")->setLocalPosition({540, -600, 0});
    h.tap("Go2");
    EXPECT_EQ(h.engine().findObject("PanelRooms")->localPosition().x, -5000);

    // Its middle under the cover, its ends showing: a tap by name presses where it shows.
    support::GameHarness tall("web", "pointer");
    tall.frames(1);
    engine::GameObject* go2 = tall.engine().findObject("Go2");
    go2->setLocalPosition({-300, -200, 0});
    go2->transformForEdit().height = 700;
    tall.tap("Go2");
    EXPECT_EQ(tall.engine().findObject("PanelRooms")->localPosition().x, -5000);
    EXPECT_TRUE(tall.errors().empty()) << testing::PrintToString(tall.errors());
}

// A finger reaches a turned object where the screen shows it: over the rect it is drawn in,
// turned about that rect's centre, as the painters draw it. Both a turned button and the button
// of a turned and grown window (turned and grown with it about the window's centre) are checked
// point by point against their draw items, away from the edges.
TEST(PointerCases, ATurnedButtonIsReachedWhereItIsDrawnAndNowhereElse) {
    support::GameHarness h("web", "pointer");
    h.frames(1);
    // The window turned and grown: its button turns and grows with it.
    h.engine().findObject("Window2")->setRotation(30);
    h.engine().findObject("Window2")->transformForEdit().scale = 1.2f;
    h.frames(1);
    engine::DrawList list;
    h.engine().render(list);
    for (const char* name : {"Turned", "W2Button"}) {
        SCOPED_TRACE(name);
        const engine::GameObject* o = h.engine().findObject(name);
        const engine::DrawItem* drawn = nullptr;
        for (const auto& item : list.items)
            if (item.object == o && !drawn) drawn = &item;
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(drawn->rotation, 0);
        const double a = drawn->rotation * std::acos(-1.0) / 180;
        const double cx = drawn->rect.x + drawn->rect.w / 2.0,
                     cy = drawn->rect.y + drawn->rect.h / 2.0;
        int on = 0, inUprightOnly = 0;
        for (int x = 0; x < 1080; x += 8)
            for (int y = 0; y < 1920; y += 8) {
                const double dx = x - cx, dy = y - cy;
                const double ux = dx * std::cos(a) + dy * std::sin(a);
                const double uy = dy * std::cos(a) - dx * std::sin(a);
                const double out = std::max(std::abs(ux) - drawn->rect.w / 2.0,
                                            std::abs(uy) - drawn->rect.h / 2.0);
                if (std::abs(out) < 1) continue;  // on an edge
                const bool reached = engine::pointerTargetAt(h.engine(), static_cast<float>(x),
                                                             static_cast<float>(y))
                                         .object == o;
                EXPECT_EQ(reached, out < 0) << "at (" << x << ", " << y << ")";
                on += out < 0;
                inUprightOnly +=
                    out > 0 && drawn->rect.contains(static_cast<float>(x), static_cast<float>(y));
            }
        EXPECT_GT(on, 100);
        EXPECT_GT(inUprightOnly, 100) << "the turn moves corners of the upright rect out";
    }
    EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
}

}  // namespace
