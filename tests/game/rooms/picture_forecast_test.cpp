// What the room forecasts it may show next, which the window decodes ahead: every view and
// close-up the walkthroughs reach through a tap was forecast before that tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/core/object.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

std::vector<std::string> forecast(engine::Engine& e) {
    std::vector<std::string> paths;
    e.forecastPictures(paths);
    return paths;
}

bool has(const std::vector<std::string>& paths, const std::string& p) {
    return std::find(paths.begin(), paths.end(), p) != paths.end();
}

// The picture of the view or close-up that shows now; empty outside the room.
std::string shownPicture(engine::Engine& e) {
    for (const char* stripName : {"PanelItems", "PanelRooms"}) {
        auto* strip = e.findAnyObject(stripName);
        if (!strip || (stripName[5] == 'I' && strip->localPosition().x == -2500)) continue;
        for (auto* child : strip->children())
            if (std::abs(child->localPosition().x + strip->localPosition().x) < 1)
                if (auto* image = child->getComponent<engine::Image>()) return image->picture->path;
    }
    return "";
}

TEST(PictureForecast, TheFirstViewForecastsWhereItsArrowsAndSpotsLead) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    ASSERT_TRUE(h.started());
    h.frames(2);
    auto soon = forecast(h.engine());
    // Left and right, the bath door, and the bench's view either way its rule may go.
    for (const char* p :
         {"pictures/views/view008.png", "pictures/views/view002.png", "pictures/views/view011.png",
          "pictures/views/view004.png", "pictures/views/view005.png"})
        EXPECT_TRUE(has(soon, p)) << p;
    // Not a view two taps away, nor the one shown.
    EXPECT_FALSE(has(soon, "pictures/views/view003.png"));
    EXPECT_FALSE(has(soon, "pictures/views/view001.png"));
}

std::vector<std::string> lines(const std::string& ending) {
    std::ifstream in(std::string(RE_SOURCE_DIR) + "/tests/walkthroughs/" + ending + ".jsonl");
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

class ForecastOverWalkthrough : public ::testing::TestWithParam<const char*> {};

TEST_P(ForecastOverWalkthrough, EveryViewATapShowsWasForecastBeforeIt) {
    auto script = lines(GetParam());
    ASSERT_GT(script.size(), 20u);
    support::GameHarness h(RE_ASSETS_DIR);
    ASSERT_TRUE(h.started());
    std::vector<std::string> before;
    std::string shown;
    int changes = 0;
    std::vector<std::string> missed;
    for (const std::string& line : script) {
        bool tap = line.find("\"tap\"") != std::string::npos;
        if (tap) before = forecast(h.engine());
        h.run(line);
        std::string now = shownPicture(h.engine());
        if (!now.empty() && now != shown && !shown.empty()) {
            ++changes;
            if (!has(before, now)) missed.push_back(now + " after " + line);
        }
        if (!now.empty()) shown = now;
    }
    EXPECT_GT(changes, 20);
    for (const auto& m : missed)
        ADD_FAILURE() << "not forecast: " << m << " (" << missed.size() << " of " << changes << ")";
}

INSTANTIATE_TEST_SUITE_P(BothEndings, ForecastOverWalkthrough,
                         ::testing::Values("ending1", "ending2"));

}  // namespace
