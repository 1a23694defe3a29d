// The table of pointer cases (tests/fixtures/pointer_cases.json) played through the headless
// runner's press, move and release, as a finger would; the desktop window and the browser play
// the same table (tests/engine/sdl/pointer_cases_test.cpp, tests/web/pointer.test.mjs).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/widgets.hpp"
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
// script that names something a finger cannot reach there stops with the reason.
TEST(PointerCases, ATapByNameThatNoFingerCouldMakeStopsTheScript) {
    struct Case {
        const char* object;
        const char* why;
    };
    const Case cases[] = {
        {"Covered", R"("Covered" at (240, 760) is covered by "Cover")"},
        {"W1Under", R"("W1Under" at (840, 910) is covered by "W2Button")"},
        {"OffCanvas", R"("OffCanvas" lies wholly outside the canvas)"},
        {"Go1", R"("Go1" is hidden)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        support::GameHarness h("web", "pointer");
        h.frames(1);
        h.engine().findObject("Go1")->setActive(false);
        std::istringstream script(R"({"do":"tap","object":")" + std::string(c.object) + "\"}\n");
        std::string error;
        EXPECT_EQ(h.runner().run(script, error), 2);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(h.engine().findObject("PanelRooms")->localPosition().x, 0) << "nothing acted";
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

}  // namespace
