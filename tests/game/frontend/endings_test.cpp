// The two exits of the rooms and the ending screen they lead to.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "game/ads/banner_placements.hpp"
#include "game/rooms/moves.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using front::scenes;
using support::GameHarness;
using Lines = std::vector<std::string>;

// Each case builds its own harness, so the flag, the hidden banners and the removed controller of
// one case can't reach the next.
TEST(Exits, LeadToTheirEndingWithTheBannersHiddenAtTheTap) {
    struct Case {
        const char* exit;
        bool item3Taken;
        const char* sound;
        const char* ending;
    };
    // Only Exit1 with flag 81 unset leads to ending1. Exit2 leads to ending2 either way, so both
    // of its rows expect the same result.
    const Case cases[] = {
        {"Exit1", false, "sound 24", "scene ending1"},
        {"Exit1", true, "sound 24", "scene ending2"},
        {"Exit2", false, "sound 21", "scene ending2"},
        {"Exit2", true, "sound 21", "scene ending2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exit) + (c.item3Taken ? " with item 3" : ""));
        GameHarness h(kFixture, "room1");
        h.run(R"({"do":"wait","seconds":1.1})");
        if (c.item3Taken) h.setFlags({81});
        // Clearing here, after the flag is set, leaves only what the tap itself causes in the
        // lists compared below.
        h.clearTrace();
        h.tap(c.exit);
        // The comparison is exact and in order: both banners go before the sound, and no scene
        // line may appear yet, because the change comes later.
        EXPECT_EQ(h.effects({"ad", "sound", "scene"}),
                  (Lines{"ad banner hide top", "ad banner hide bottom", c.sound}));
        EXPECT_FALSE(game::AdHeader::bannerView(h.engine())->visible());
        EXPECT_FALSE(game::AdFooter::bannerView(h.engine())->visible());
        // The room controller is gone: another tap on either exit does nothing.
        EXPECT_EQ(h.engine().findFirst<game::Moves>(), nullptr);
        h.tap("Exit1");
        h.tap("Exit2");
        // The two waits bracket the change: nothing but the first sound at 1.9 s after the tap,
        // the ending's scene by 2.1 s. The list also proves that the two extra taps played no
        // second sound.
        h.run(R"({"do":"wait","seconds":1.9})");
        EXPECT_EQ(h.effects({"sound", "scene"}), (Lines{c.sound}));
        h.run(R"({"do":"wait","seconds":0.2})");
        EXPECT_EQ(scenes(h), (Lines{c.ending}));
        EXPECT_TRUE(h.effects({"store"}).empty()) << "the exits save nothing";
    }
}

// The fader turns a change away while another runs; a press that would start one then does
// nothing, and works once the screen has brightened.
TEST(SceneChangeRunning, PressesThatWouldStrandThePlayerWaitForTheFade) {
    GameHarness h(kFixture, "ending1");
    h.frames(1);
    h.tap("TitleButton");
    // Going back to the title takes three seconds, so 3.1 s stops just after the title has loaded,
    // while its fade is still running.
    h.run(R"({"do":"wait","seconds":3.1})");
    ASSERT_EQ(scenes(h), (Lines{"scene splash", "scene ending1", "scene title"}));
    h.clearTrace();
    h.tap("NewGameButton");  // the title still brightens
    // A refused press must do none of its work. A sound, a changed flag or a log line here would
    // mean that it ran partly without its scene change.
    EXPECT_TRUE(h.effects({"sound", "flag", "log"}).empty());
    h.run(R"({"do":"wait","seconds":3})");
    h.tap("NewGameButton");
    EXPECT_EQ(h.effects({"sound"}), (Lines{"sound 2"}));
    h.run(R"({"do":"wait","seconds":2.1})");
    ASSERT_EQ(scenes(h), (Lines{"scene room1"}));
    h.clearTrace();
    h.tap("Exit2");  // the rooms still brighten
    EXPECT_TRUE(h.effects({"sound", "ad", "log"}).empty());
    // An accepted exit removes the controller. Had the refused tap removed it too, the later tap
    // on Exit2 could not work and the player would be stuck in the room.
    EXPECT_NE(h.engine().findFirst<game::Moves>(), nullptr);
    h.run(R"({"do":"wait","seconds":2})");
    h.tap("Exit2");
    EXPECT_EQ(h.effects({"sound"}), (Lines{"sound 21"}));
}

// The desktop makes the engine and runs the first scene's starts on a thread of its own, then
// plays on the main thread: the banners the starts requested are the ones the exits hide.
TEST(Exits, HideTheBannersOfAnEngineMadeOnAnotherThread) {
    for (const char* scene : {"room1", "ending1"}) {
        SCOPED_TRACE(scene);
        // The pointer lives outside the thread so that the harness outlasts it, and the join below
        // finishes the hand-over before this thread touches the engine.
        std::unique_ptr<GameHarness> h;
        std::thread making([&] {
            h = std::make_unique<GameHarness>(kFixture, scene);
            h->frames(1);
        });
        making.join();
        ASSERT_TRUE(h->started());
        ASSERT_TRUE(game::AdHeader::bannerView(h->engine()));
        ASSERT_TRUE(game::AdFooter::bannerView(h->engine()));
        h->run(R"({"do":"wait","seconds":1.1})");
        h->clearTrace();
        if (std::string(scene) == "room1") {
            h->tap("Exit2");
        } else {
            // With the 1.1 s above, this makes 7.6 s, past the six seconds the ending's cover
            // stays. The trace is cleared again so that nothing from this wait counts as an effect
            // of the tap.
            h->run(R"({"do":"wait","seconds":6.5})");
            h->clearTrace();
            h->tap("TitleButton");
        }
        const auto ads = h->effects({"ad"});
        // Looks for the two lines wherever they stand, since the two scenes may add other
        // advertising lines around them.
        EXPECT_NE(std::find(ads.begin(), ads.end(), "ad banner hide top"), ads.end());
        EXPECT_NE(std::find(ads.begin(), ads.end(), "ad banner hide bottom"), ads.end());
        EXPECT_FALSE(game::AdHeader::bannerView(h->engine())->visible());
        EXPECT_FALSE(game::AdFooter::bannerView(h->engine())->visible());
    }
}

TEST(Exits, EndingSceneRequestsNewBanners) {
    GameHarness h(kFixture, "room1");
    h.run(R"({"do":"wait","seconds":1.1})");
    // Taken before the exit, to tell the ending's banner from the room's and to check at the end
    // that the old one stayed hidden when the new one appeared.
    auto roomFooter = game::AdFooter::bannerView(h.engine());
    h.tap("Exit2");
    h.run(R"({"do":"wait","seconds":3.5})");
    ASSERT_NE(game::AdFooter::bannerView(h.engine()), roomFooter);
    EXPECT_TRUE(game::AdFooter::bannerView(h.engine())->visible());
    EXPECT_TRUE(game::AdHeader::bannerView(h.engine())->visible());
    EXPECT_FALSE(roomFooter->visible());
}

TEST(EndingMusic, PlaysUnlessSwitchedOff) {
    {
        GameHarness on(kFixture, "ending1");
        on.frames(1);
        EXPECT_EQ(on.effects({"audio"}), (Lines{"audio EndMusic play", "audio EndJingle play"}));
    }
    GameHarness off(kFixture, "ending2");
    // The flag has to be set before the first frame, which is where the ending chooses between
    // playing and stopping. With it set, both sounds are still told to stop, and no voice may be
    // left.
    off.setFlags({149});
    off.frames(1);
    EXPECT_EQ(off.effects({"audio"}), (Lines{"audio EndMusic stop", "audio EndJingle stop"}));
    EXPECT_TRUE(off.platform().silentAudio().voices().empty());
}

// Each test gets a fresh harness on which no frame has run yet, so the waits in the tests count
// from the start of the ending.
class EndingScreen : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "ending1"};
};

TEST(EndingPanel, ShowsForJapaneseKoreanTraditionalChineseAndRussianOnly) {
    struct Case {
        const char* language;
        bool shown;
    };
    const Case cases[] = {{"Japanese", true}, {"Korean", true},   {"ChineseTraditional", true},
                          {"Russian", true},  {"English", false}, {"ChineseSimplified", false},
                          {"German", false},  {"Unknown", false}};
    for (const auto& c : cases) {
        GameHarness h(kFixture, "ending1");
        // Set before the first frame, so that the scene's starts already see the language. The
        // panel is looked up in the hidden cases as well, which works because the search also
        // finds inactive objects.
        h.run(std::string(R"({"do":"set","language":")") + c.language + "\"}");
        h.frames(1);
        EXPECT_EQ(h.engine().findAnyObject("ADPR1")->activeSelf(), c.shown) << c.language;
    }
}

TEST_F(EndingScreen, CoverStaysForSixSeconds) {
    h.run(R"({"do":"wait","seconds":5.9})");
    EXPECT_NE(h.engine().findAnyObject("Cover1"), nullptr);
    // 5.9 + 0.12 = 6.02 s, just past the limit. The cover must then be gone from the scene, not
    // merely inactive.
    h.run(R"({"do":"wait","seconds":0.12})");
    EXPECT_EQ(h.engine().findAnyObject("Cover1"), nullptr);
}

TEST_F(EndingScreen, BackToTitleHidesBothBannersAtOnceAndFadesInThreeSeconds) {
    h.run(R"({"do":"wait","seconds":1.1})");
    h.clearTrace();
    h.tap("TitleButton");
    EXPECT_EQ(h.effects({"ad", "scene"}), (Lines{"ad banner hide top", "ad banner hide bottom"}));
    // Brackets the three seconds: still no scene at 2.9 s, the title by 3.1 s. The room exits take
    // only about two.
    h.run(R"({"do":"wait","seconds":2.9})");
    EXPECT_TRUE(scenes(h).empty());
    h.run(R"({"do":"wait","seconds":0.2})");
    EXPECT_EQ(scenes(h), (Lines{"scene title"}));
    EXPECT_TRUE(h.effects({"flag", "store"}).empty()) << "flags are neither cleared nor saved";
}

TEST_F(EndingScreen, LinksOpenTheirPages) {
    h.frames(1);
    h.tap("FollowButton");
    h.tap("ReviewButton");
    h.tap("GamesButton");
    // The list is in the order of the taps, so two buttons with their pages swapped would fail.
    EXPECT_EQ(h.effects({"open"}), (Lines{"open https://example.org/fixture/twitter",
                                          "open https://example.com/fixture/store",
                                          "open https://example.com/fixture/developer"}));
}

}  // namespace
