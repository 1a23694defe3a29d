// The table of pointer cases (tests/fixtures/pointer_cases.json) played through the headless
// runner's press, move and release, as a finger would; the desktop window and the browser play
// the same table (tests/engine/sdl/pointer_cases_test.cpp, tests/web/pointer.test.mjs).
#include <gtest/gtest.h>

#include <fstream>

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
    }
    EXPECT_TRUE(h.errors().empty()) << testing::PrintToString(h.errors());
}

}  // namespace
