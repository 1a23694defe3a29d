// Which video service plays, and what the return to the game after a video does.
#include <gtest/gtest.h>

#include "game/ads/banner_placements.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using support::GameHarness;
using Lines = std::vector<std::string>;

TEST(VideoPlacement, StartsTheVideoSdkWithTheMediaIdentifierAtSceneStart) {
    GameHarness h(kFixture, "room1");
    h.frames(1);
    auto starts = h.events("ad");
    // The scene start also creates banners and an interstitial under the same "ad" kind; dropping
    // them leaves the video events alone.
    std::erase_if(starts, [](const support::json& e) { return e["kind"] != "video"; });
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["op"], "start");
    EXPECT_EQ(starts[0]["unit"], "media-1");
}

TEST(VideoPlacement, ChoosesItsServiceByConsentAndReadiness) {
    struct Case {
        bool consent, sdkReady, engineReady;
        Lines effects;
        int sdkAsked, engineAsked;
    };
    const Lines sdkVideo{"ad banner hide bottom", "flag 150=1", "ad video show"};
    const Lines engineVideo{"ad banner hide bottom", "flag 150=1", "ad enginead show"};
    // The SDK's readiness is asked for in every case. Without consent a ready SDK plays and the
    // engine's service is not even asked (1, 0); otherwise the engine's service is asked too and
    // plays if ready. With consent a ready SDK is no fallback: true, true, false plays nothing.
    const Case cases[] = {
        {false, true, true, sdkVideo, 1, 0},     {true, true, true, engineVideo, 1, 1},
        {false, false, true, engineVideo, 1, 1}, {true, false, true, engineVideo, 1, 1},
        {false, false, false, {}, 1, 1},         {true, true, false, {}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "consent " << c.consent << " sdk " << c.sdkReady
                                        << " engine " << c.engineReady);
        GameHarness h(kFixture, "room1");
        // The bottom banner has to be loaded and visible first, or its hiding could not be seen in
        // the effects.
        h.run(R"({"do":"wait","seconds":1.1})");
        front::setConsent(h, 1, c.consent);
        h.run(std::string(R"({"do":"ads","video":{"sdk":)") + (c.sdkReady ? "true" : "false") +
              R"(,"engine":)" + (c.engineReady ? "true" : "false") + "}}");
        h.clearTrace();
        h.tap("MovieButton");
        EXPECT_EQ(h.effects({"ad", "flag"}), c.effects);
        EXPECT_EQ(front::house(h).videoSdkQueries(), c.sdkAsked);
        EXPECT_EQ(front::house(h).engineAdQueries(), c.engineAsked);
        // The bottom banner goes only when a video starts: with no effects expected it must still
        // be on screen, so a tap that finds no video costs nothing.
        EXPECT_EQ(game::AdFooter::bannerView(h.engine())->visible(), c.effects.empty());
        EXPECT_TRUE(game::AdHeader::bannerView(h.engine())->visible())
            << "the top banner is never touched";
    }
}

TEST(VideoPlacement, TheReturnAfterAVideoShowsNoInterstitialAndBringsBackTheBanner) {
    for (const char* video : {"sdk", "engine"}) {
        SCOPED_TRACE(video);
        GameHarness h(kFixture, "room1");
        // Only the SDK's readiness is set here. When it is false, the engine's service takes over,
        // which gives the second kind of video.
        h.run(std::string(R"({"do":"ads","video":{"sdk":)") +
              (std::string(video) == "sdk" ? "true" : "false") + "}}");
        h.run(R"({"do":"wait","seconds":1.1})");
        // An interstitial must be ready for this test to mean anything: with none loaded, a return
        // would show none in any case.
        ASSERT_TRUE(front::house(h).describe()["interstitials"][0]["load"] == "filled");
        h.tap("MovieButton");
        h.run(R"({"do":"wait","seconds":3})");
        EXPECT_TRUE(h.engine().paused()) << "the video has the foreground";
        h.clearTrace();
        h.run(R"({"do":"ads","close":true})");
        h.run(R"({"do":"wait","seconds":1})");
        auto kind = std::string(video) == "sdk" ? "ad video closed" : "ad enginead closed";
        // Flag 150 is cleared before the banner returns. The loaded interstitial is destroyed and
        // requested anew instead of shown, and including the "active" effects proves that the
        // Load1 cover was not raised either.
        EXPECT_EQ(h.effects({"ad", "flag", "active"}),
                  (Lines{kind, "flag 150=0", "ad banner show bottom", "ad interstitial destroy",
                         "ad interstitial create", "ad interstitial load"}));
        EXPECT_FALSE(h.engine().paused());
        EXPECT_TRUE(game::AdFooter::bannerView(h.engine())->visible());
        EXPECT_FALSE(front::house(h).fullScreenShowing());
    }
}

TEST(VideoPlacement, AVideoNobodyClosesEndsByItselfWithTheSameReturn) {
    GameHarness h(kFixture, "room1");
    h.run(R"({"do":"wait","seconds":1.1})");
    h.tap("MovieButton");
    h.clearTrace();
    // Nothing sends a close, so the 16 seconds must outlast the video's own length. Interstitial
    // effects are filtered out, which leaves the closing, the flag and the banner in their order.
    h.run(R"({"do":"wait","seconds":16})");
    EXPECT_EQ(front::without(h.effects({"ad", "flag"}), "ad interstitial"),
              (Lines{"ad video closed", "flag 150=0", "ad banner show bottom"}));
}

}  // namespace
