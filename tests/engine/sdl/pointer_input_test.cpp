// Taps, drags and the drop-down's list as the window hands them on, on the input fixture
// scene. Canvas points: Go 70..470 x 260..460, Blocked/Shield 610..1010 x 260..460, Country
// 140..940 x 700..820, Volume 140..940 x 1220..1300.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ads/ad_services.hpp"
#include "engine/backends/sdl/pointer_input.hpp"
#include "tests/engine/sdl/probe_scene.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::sdl::DropdownList;
using engine::sdl::PointerInput;

class PointerInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scene.started());
        scene.runner().frames(1);
    }
    void tap(float x, float y) {
        input.press(x, y, clock);
        input.release(x, y, clock += 0.1);
    }
    void drag(float x0, float y0, float x1, float y1, int steps = 10, double seconds = 0.3) {
        input.press(x0, y0, clock);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            input.move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, clock += seconds / steps);
        }
        input.release(x1, y1, clock);
    }

    sdltest::ProbeScene scene;
    DropdownList list;
    PointerInput input{scene.engine(), list};
    double clock = 10;
};

TEST_F(PointerInputTest, ATapIsAPressAndAReleaseOnTheSameButton) {
    tap(270, 360);
    EXPECT_EQ(scene.probe().hits, 1);
    // Slid off before letting go, or slid on from elsewhere: no tap.
    input.press(270, 360, clock);
    input.release(700, 1500, clock += 0.1);
    input.press(700, 1500, clock);
    input.release(270, 360, clock += 0.1);
    EXPECT_EQ(scene.probe().hits, 1);
    // Moving within the button is still a tap.
    drag(100, 300, 450, 440);
    EXPECT_EQ(scene.probe().hits, 2);
    // The hidden button above Go takes nothing; the picture over Blocked shields it.
    EXPECT_EQ(scene.probe().wrong, 0);
    tap(810, 360);
    EXPECT_EQ(scene.probe().wrong, 0);
}

TEST_F(PointerInputTest, AFullScreenAdvertisementTakesEveryPressUntilItsCloseButton) {
    scene.play(R"({"do":"ads","latency":0})");
    auto ad = engine::ads::services(scene.engine()).createInterstitial("i");
    ad->loadAd({});
    scene.runner().frames(1);
    ASSERT_TRUE(ad->show());
    auto& house = engine::ads::services(scene.engine()).house();
    // Nothing under the advertisement is reached: no button, no list, no slider.
    tap(270, 360);
    EXPECT_EQ(scene.probe().hits, 0);
    tap(540, 760);
    EXPECT_FALSE(list.isOpen());
    drag(340, 1260, 900, 1260, 4);
    EXPECT_TRUE(scene.probe().slid.empty());
    EXPECT_TRUE(house.fullScreenShowing());
    // Its close button lies over no button of the game, and closes it all the same.
    tap(970, 110);
    EXPECT_FALSE(house.fullScreenShowing());
    tap(270, 360);
    EXPECT_EQ(scene.probe().hits, 1);
}

TEST_F(PointerInputTest, TheListOpensOnATapAndScrollsWithAFingerWithoutChoosing) {
    auto& probe = scene.probe();
    tap(540, 760);
    ASSERT_TRUE(list.isOpen());
    const auto& p = list.panel();
    EXPECT_GE(p.y, 820.f);  // below the drop-down
    EXPECT_LE(p.y + p.h, 1920.f);
    EXPECT_EQ(list.offset(), 0.f);

    // A finger's fast flick up the list scrolls it as far as the finger went, stops where it
    // lifts (nothing carries it on past what the player saw), and chooses nothing.
    drag(500, p.y + p.h - 50, 500, p.y + 50, 10, 0.05);
    float afterDrag = list.offset();
    EXPECT_NEAR(afterDrag, p.h - 100, 1);
    scene.runner().frames(30);
    EXPECT_EQ(list.offset(), afterDrag);
    EXPECT_TRUE(list.isOpen());
    EXPECT_TRUE(probe.chosen.empty());

    // A tap on a row chooses what it shows.
    float y = p.y + list.rowHeight() * 2.5f;
    int row = list.rowAt(500, y);
    ASSERT_GT(row, 2);
    tap(500, y);
    EXPECT_FALSE(list.isOpen());
    ASSERT_EQ(probe.chosen.size(), 1u);
    EXPECT_EQ(probe.chosen[0], row);
    EXPECT_EQ(scene.country().value(), row);
    auto* caption = scene.engine().findAnyObject("Caption")->getComponent<engine::Text>();
    EXPECT_EQ(caption->text, "Country " + std::to_string(row));
}

// The player's own region is pointed out: the list opens with it in sight while the first
// option is chosen, and the keys walk the list from there.
TEST_F(PointerInputTest, TheListOpensAtTheMarkedRowAndKeysAndLettersWalkIt) {
    auto& country = scene.country();
    std::vector<engine::DropdownOption> options;
    for (int i = 0; i < 20; ++i)
        options.push_back({" Alpha " + std::to_string(i), {}});
    for (const char* name : {" Jamaica", " Japan", " Jersey"})
        options.push_back({name, {}});
    for (int i = 0; i < 20; ++i)
        options.push_back({" Zulu " + std::to_string(i), {}});
    country.clearOptions();
    country.addOptions(std::move(options));
    country.marked = 21;
    const auto inSight = [&](int row) {
        const float top = static_cast<float>(row) * list.rowHeight();
        return top >= list.offset() - 0.5f &&
               top + list.rowHeight() <= list.offset() + list.panel().h + 0.5f;
    };
    tap(540, 760);
    ASSERT_TRUE(list.isOpen());
    EXPECT_TRUE(inSight(21)) << list.offset();
    EXPECT_FALSE(inSight(0));
    EXPECT_EQ(list.cursor(), 21);
    EXPECT_EQ(country.value(), 0) << "opening chose something";

    struct Step {
        char letter;  // 0: move the cursor by `rows`
        int rows;
        int cursor;
    };
    const Step steps[] = {{'j', 0, 22}, {'J', 0, 20}, {0, 1, 21},  {'z', 0, 23},
                          {0, -1, 22},  {'q', 0, 22}, {'a', 0, 0}, {0, -1, 42}};
    for (const auto& s : steps) {
        if (s.letter)
            list.jumpTo(s.letter);
        else
            list.moveCursor(s.rows);
        EXPECT_EQ(list.cursor(), s.cursor) << "after '" << s.letter << "' " << s.rows;
        EXPECT_TRUE(inSight(list.cursor())) << list.cursor() << " at " << list.offset();
    }
    list.jumpTo('j');
    list.jumpTo('j');
    input.chooseInList(list.cursor());
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(country.value(), 21);
    ASSERT_EQ(scene.probe().chosen.size(), 1u);

    // Once something is chosen the list opens at the choice.
    country.setValue(40);
    tap(540, 760);
    ASSERT_TRUE(list.isOpen());
    EXPECT_TRUE(inSight(40));
    EXPECT_EQ(list.cursor(), 40);
}

TEST_F(PointerInputTest, TheScrollBarReachesTheLastOfManyRowsAndTheListOpensAtTheChoice) {
    tap(540, 760);
    ASSERT_TRUE(list.isOpen());
    const auto p = list.panel();
    drag(p.x + p.w - 10, p.y + 10, p.x + p.w - 10, p.y + p.h + 200);
    EXPECT_EQ(list.offset(), list.maxOffset());
    float lastRow = p.y + p.h - list.rowHeight() / 2;
    EXPECT_EQ(list.rowAt(500, lastRow), 248);
    tap(500, lastRow);
    EXPECT_EQ(scene.country().value(), 248);

    // Opened again, the chosen country is in view.
    tap(540, 760);
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.offset(), list.maxOffset());
    // A tap outside closes the list, and reaches nothing behind it.
    tap(270, 360);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(scene.probe().hits, 0);
    EXPECT_EQ(scene.probe().chosen.size(), 1u);
}

TEST_F(PointerInputTest, ASliderFollowsThePointerWithinItsRange) {
    auto& probe = scene.probe();
    drag(340, 1260, 1200, 1260, 4);
    ASSERT_FALSE(probe.slid.empty());
    EXPECT_FLOAT_EQ(probe.slid.front(), 0.25f);  // the press jumps to the point
    EXPECT_FLOAT_EQ(probe.slid.back(), 1.f);     // beyond the end: the maximum
    probe.slid.clear();
    tap(540, 1260);
    ASSERT_EQ(probe.slid.size(), 1u);
    EXPECT_FLOAT_EQ(probe.slid[0], 0.5f);
}

TEST_F(PointerInputTest, WhatTheRecorderWroteReplaysToTheSameEnd) {
    support::TempDir dir;
    auto file = dir.path() / "play.jsonl";
    std::string error;
    auto recorder = engine::sdl::Recorder::create(file, error);
    ASSERT_TRUE(recorder) << error;
    input.setRecorder(recorder.get());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            scene.runner().frames(1);
            recorder->frame();
        }
    };
    tap(270.123f, 360.5f);
    frames(3);
    tap(540, 760);  // opens the list: the game sees nothing yet
    frames(2);
    tap(500, list.panel().y + list.rowHeight() * 1.5f);
    tap(810, 360);  // shielded: not written down
    drag(540, 1260, 900, 1260, 3);
    recorder->back();
    frames(4);
    recorder->pause(true);
    recorder->pause(false);
    recorder.reset();

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    EXPECT_EQ(script.substr(0, script.find('\n')), R"({"do":"tap","x":270.12,"y":360.5})");
    // Opening the list is the backend's own business: the frames run on to the choice.
    EXPECT_NE(script.find("{\"do\":\"frames\",\"n\":5}\n{\"do\":\"choose\""), std::string::npos);
    EXPECT_NE(script.find(R"({"do":"choose","object":"Country","index":)"), std::string::npos);
    EXPECT_NE(script.find(R"({"do":"key","key":"back"})"), std::string::npos);
    EXPECT_NE(script.find("{\"do\":\"pause\"}\n{\"do\":\"resume\"}"), std::string::npos);

    sdltest::ProbeScene replay;
    replay.runner().frames(1);
    replay.play(script);
    auto& a = scene.probe();
    auto& b = replay.probe();
    EXPECT_EQ(b.hits, a.hits);
    EXPECT_EQ(b.chosen, a.chosen);
    EXPECT_EQ(b.slid, a.slid);
    EXPECT_EQ(b.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.backs, 1);
    EXPECT_EQ(replay.engine().frame(), scene.engine().frame());
}

}  // namespace
