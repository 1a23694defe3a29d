#include <gtest/gtest.h>

#include "game/register.hpp"
#include "tests/support/harness.hpp"
#include "tools/checker/checker.hpp"

namespace {

tools::CheckReport check(const std::string& fixture) {
    engine::Registry registry;
    game::registerGame(registry);
    return tools::checkContent(support::fixture(fixture), registry);
}

TEST(ContentCheck, PassesCompleteContent) {
    auto report = check("checker/good");
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST(ContentCheck, ReportsEachProblemWithWhereItIs) {
    auto report = check("checker/bad");
    auto has = [&](const std::string& text) {
        for (auto& e : report.errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(has("scenes/ending2.json: missing")) << report.text();
    EXPECT_TRUE(has(
        R"(scenes/room1.json: object "Controller": Moves.PanelRooms: no object named "PanelRoom")"))
        << report.text();
    EXPECT_TRUE(has(
        R"(scenes/room1.json: object "Back": Button.onClick: unknown operation "FadeManager.Fly")"))
        << report.text();
    EXPECT_TRUE(has(R"(file "pictures/missing.png" does not exist)")) << report.text();
    EXPECT_TRUE(has(R"(operation "Moves.Save" is bound nowhere)")) << report.text();
}

}  // namespace
