// The interstitial shown on the return to the game, and the one of the ending screen.
#include <gtest/gtest.h>

#include "game/ads/banner_placements.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using front::scenes;
using support::GameHarness;
using Lines = std::vector<std::string>;

const Lines kNewRequest{"ad interstitial destroy", "ad interstitial create",
                        "ad interstitial load"};

Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ResumeAd : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "room1"};
    engine::GameObject& cover() { return *h.engine().findAnyObject("Load1"); }
    // What the player sees and hears, without the resume snapshot the room writes to the store.
    Lines gameEffects() const {
        return front::without(front::without(h.effects(), "store "), "commit ");
    }
    void loaded() {
        h.run(R"({"do":"wait","seconds":1.1})");
        ASSERT_EQ(front::house(h).describe()["interstitials"][0]["load"], "filled");
        h.clearTrace();
    }
};

TEST_F(ResumeAd, GoingToTheBackgroundAloneDoesNothing) {
    loaded();
    h.run(R"({"do":"pause"})");
    h.frames(10);
    EXPECT_TRUE(gameEffects().empty());
}

TEST_F(ResumeAd, ReturnWithALoadedInterstitialCoversAtOnceAndShowsItAMomentLater) {
    loaded();
    h.run(R"({"do":"pause"})");
    h.run(R"({"do":"resume"})");
    EXPECT_EQ(gameEffects(), (Lines{"show Load1"}));
    h.run(R"({"do":"wait","seconds":0.09})");
    EXPECT_EQ(h.effects({"ad"}), Lines{});
    h.run(R"({"do":"wait","seconds":0.02})");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad interstitial show"}));
    h.run(R"({"do":"wait","seconds":2})");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad interstitial show"}))
        << "no banner change and no request while it shows";
    // The player's tap on the close button is heard in the next frame.
    h.clearTrace();
    h.run(R"({"do":"ads","close":true})");
    EXPECT_TRUE(h.effects().empty());
    h.frames(1);
    EXPECT_EQ(h.effects({"ad", "active", "flag"}),
              concat({"ad interstitial closed", "hide Load1"}, kNewRequest));
}

TEST_F(ResumeAd, ReturnBeforeTheInterstitialLoadedBringsTheBannerAndRequestsAgain) {
    h.run(R"({"do":"ads","latency":5})");
    h.run(R"({"do":"wait","seconds":1.1})");
    h.clearTrace();
    // A slow load starts over at every return to the game.
    for (int i = 0; i < 2; ++i) {
        h.run(R"({"do":"pause"})");
        h.run(R"({"do":"resume"})");
        EXPECT_EQ(h.effects({"ad"}), concat({"ad banner show bottom"}, kNewRequest));
        h.clearTrace();
        h.run(R"({"do":"wait","seconds":3})");
    }
    EXPECT_TRUE(front::without(h.effects({"ad"}), "ad banner").empty()) << "nothing loaded in time";
}

TEST_F(ResumeAd, ACoverWhoseInterstitialCannotShowIsTakenAway) {
    loaded();
    h.run(R"({"do":"pause"})");
    h.run(R"({"do":"resume"})");
    ASSERT_TRUE(cover().activeSelf());
    // Within the moment before the interstitial, a video takes the screen.
    h.call("AdVideo.MoviePlay");
    h.run(R"({"do":"wait","seconds":0.15})");
    EXPECT_FALSE(cover().activeSelf());
    EXPECT_EQ(front::without(h.effects({"ad"}), "ad video"), Lines{"ad banner hide bottom"});
}

// Two returns in a row (switching apps twice): the second return replaces the interstitial
// that is on screen, so no closing ever comes for it. The cover must not stay behind.
TEST_F(ResumeAd, ASecondReturnWhileTheInterstitialShowsTakesTheCoverAwayWithIt) {
    h.run(R"({"do":"wait","seconds":2})");
    h.run(R"({"do":"pause"})");
    h.run(R"({"do":"resume"})");
    h.frames(30);
    ASSERT_TRUE(front::house(h).fullScreenShowing());
    EXPECT_TRUE(cover().activeSelf()) << "it covers the game while the advertisement shows";
    h.run(R"({"do":"pause"})");
    h.run(R"({"do":"resume"})");
    h.frames(30);
    EXPECT_FALSE(front::house(h).fullScreenShowing());
    EXPECT_FALSE(cover().activeSelf());
    // Once the next one has loaded, a return shows it and its closing lifts the cover again.
    h.run(R"({"do":"wait","seconds":1.1})");
    h.run(R"({"do":"pause"})");
    h.run(R"({"do":"resume"})");
    h.frames(10);
    ASSERT_TRUE(front::house(h).fullScreenShowing());
    h.run(R"({"do":"ads","close":true})");
    h.frames(2);
    EXPECT_FALSE(cover().activeSelf());
}

// A device may send the game away before the scene's first frame, when no bottom banner was
// ever requested: the return then has no banner to bring back.
TEST(ResumeAdAlone, ReturnWithoutAnyBottomBannerLeavesBannersAlone) {
    GameHarness h(kFixture, "resume_only");
    h.run(R"({"do":"pause"})");
    h.run(R"({"do":"resume"})");
    EXPECT_EQ(h.effects({"ad"}),
              (Lines{"ad interstitial create", "ad interstitial load", "ad interstitial destroy",
                     "ad interstitial create", "ad interstitial load"}));
    EXPECT_TRUE(h.errors().empty());
}

class EndingAd : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "ending1"};
};

TEST_F(EndingAd, WithNothingLoadedFadesInTwoSecondsWithoutAnAdvertisement) {
    h.run(R"({"do":"ads","fill":false})");
    h.run(R"({"do":"wait","seconds":1.1})");
    h.clearTrace();
    h.tap("AdTitleButton");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad banner hide top", "ad banner hide bottom"}));
    h.run(R"({"do":"wait","seconds":1.9})");
    EXPECT_TRUE(scenes(h).empty());
    h.run(R"({"do":"wait","seconds":0.2})");
    EXPECT_EQ(scenes(h), (Lines{"scene title"}));
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad banner hide top", "ad banner hide bottom"}));
}

TEST_F(EndingAd, WithOneLoadedFadesFastAndShowsItAsTheTitleArrives) {
    h.run(R"({"do":"wait","seconds":1.1})");
    h.clearTrace();
    double tapped = h.engine().time();
    h.tap("AdTitleButton");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad banner hide top", "ad banner hide bottom"}));
    h.run(R"({"do":"wait","seconds":0.6})");
    EXPECT_EQ(h.effects({"ad", "scene"}), (Lines{"ad banner hide top", "ad banner hide bottom",
                                                 "ad interstitial show", "scene title"}));
    EXPECT_NEAR(front::timeOf(h, "ad interstitial show") - tapped, 0.3, 0.02);
    EXPECT_NEAR(front::timeOf(h, "scene title") - tapped, 0.3, 0.04);
    EXPECT_TRUE(front::house(h).fullScreenShowing()) << "it outlives the ending scene";
}

}  // namespace
