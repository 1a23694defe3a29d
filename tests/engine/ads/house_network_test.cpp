// The engine's advertising services as the house network serves them: answers in game time,
// notifications from the frame, the screen they take, and handles that outlive the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_script.hpp"
#include "engine/ads/ad_services.hpp"
#include "engine/backends/headless/runner.hpp"
#include "engine/drawing/letterbox.hpp"

namespace {

using nlohmann::json;
using namespace engine::ads;

// Runs the ad services inside a headless engine, so time passes only when a test asks for frames
// or a script line waits. A test makes its ads through ads(), sets latency, fill and readiness
// with "ads" script lines, then steps the runner. It reads the outcome from the handles, the
// parsed trace, the last drawn frame or house().describe(). Even at latency 0 a load needs a frame
// before its answer can be seen, so the usual order is settings, load, frames, check.
class HouseAds : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT: a fatal assertion returns from its function, which a constructor
    // does not allow.
    HouseAds() {
        engine::RunnerOptions options;
        options.assetsDir = std::filesystem::path(RE_FIXTURES_DIR) / "ads_engine";
        // The callback parses each line as it is written, so a trace line that is not JSON throws
        // here instead of being skipped. It captures this, which ties the runner to the fixture's
        // trace.
        runner = std::make_unique<engine::HeadlessRunner>(
            registry, options,
            [this](const std::string& line) { trace.push_back(json::parse(line)); });
        addScriptActions(*runner);
        EXPECT_TRUE(runner->start());
    }
    engine::Engine& engine() { return runner->engine(); }
    AdServices& ads() { return services(engine()); }
    HouseNetwork& house() { return ads().house(); }
    // A fatal failure leaves only this method; the calling test carries on with its next line.
    void run(const std::string& line) {
        std::string error;
        ASSERT_TRUE(runner->runLine(line, error)) << error;
    }
    // For lines that must be refused: it gives back the message so the caller can look at it. A
    // line that is accepted fails the test but still returns, with whatever error holds.
    std::string runError(const std::string& line) {
        std::string error;
        EXPECT_FALSE(runner->runLine(line, error)) << line;
        return error;
    }
    // The ad events, without their clock.
    std::vector<json> adEvents() const {
        // With frame and t erased, a whole event can be compared with a literal object. The
        // erasing is done on a copy, so the trace itself keeps them.
        std::vector<json> out;
        for (auto& e : trace)
            if (e["ev"] == "ad") {
                json copy = e;
                copy.erase("frame");
                copy.erase("t");
                out.push_back(copy);
            }
        return out;
    }
    // Shortens each ad event to "kind op", such as "video start", for tests that care about the
    // order of events and not their details.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (auto& e : adEvents())
            out.push_back(e["kind"].get<std::string>() + " " + e["op"].get<std::string>());
        return out;
    }

    // Members are destroyed from the last up, so the runner goes first while the registry it was
    // given and the trace its callback writes to still exist. Keep runner below both.
    engine::Registry registry;
    std::vector<json> trace;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

TEST_F(HouseAds, TraceNamesKindOperationUnitPositionAndExtras) {
    auto banner = ads().createBanner("unit-a", BannerSize::FullWidth, BannerPosition::Top);
    banner->loadAd(AdRequestBuilder().addExtra("npa", "1").build());
    auto ad = ads().createInterstitial("unit-b");
    ad->loadAd(AdRequestBuilder().build());
    auto events = adEvents();
    // A create and a load for each of the two ads, in the order of the calls: the interstitial's
    // load is therefore events[3]. Its request has no extras, yet the key is expected as an empty
    // object.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], json::parse(R"({"ev":"ad","kind":"banner","op":"create","unit":"unit-a",
                                         "position":"top"})"));
    EXPECT_EQ(events[1], json::parse(R"({"ev":"ad","kind":"banner","op":"load","unit":"unit-a",
                                         "position":"top","extras":{"npa":"1"}})"));
    EXPECT_EQ(events[3], json::parse(R"({"ev":"ad","kind":"interstitial","op":"load",
                                         "unit":"unit-b","extras":{}})"));
}

TEST_F(HouseAds, AnswersComeAfterTheLatencyInGameTimeAndNeverInsideTheCall) {
    struct Case {
        double latency;
        bool fill;
    };
    // All the cases share one engine, and each sets both latency and fill, so nothing carries over
    // from the case before it.
    for (const Case c : {Case{0, true}, Case{0.5, true}, Case{0.5, false}}) {
        SCOPED_TRACE(testing::Message() << c.latency << (c.fill ? " fill" : " no fill"));
        run(json{{"do", "ads"}, {"latency", c.latency}, {"fill", c.fill}}.dump());
        auto banner = ads().createBanner("b", BannerSize::FullWidth, BannerPosition::Bottom);
        auto ad = ads().createInterstitial("i");
        banner->loadAd({});
        ad->loadAd({});
        // No frame has run since the loads, so nothing may have arrived, not even in the case with
        // latency 0.
        EXPECT_FALSE(ad->isLoaded());
        EXPECT_FALSE(banner->visible());
        if (c.latency > 0) {
            // At 60 frames a second, 0.5 s is 30 frames. 29 of them leave the answer still due,
            // and the two below bring the count to 31, just past it.
            runner->frames(static_cast<int>(c.latency * 60) - 1);
            EXPECT_FALSE(ad->isLoaded());
        }
        runner->frames(2);
        EXPECT_EQ(ad->isLoaded(), c.fill);
        // With no fill the wait ends the same way, but the ad stays unloaded and the banner
        // unseen.
        EXPECT_EQ(banner->visible(), c.fill);
    }
}

TEST_F(HouseAds, ALatencyChangeReachesLoadsStillWaiting) {
    auto ad = ads().createInterstitial("i");
    ad->loadAd({});
    // 120 frames are 2 s, short of the new 5 s. The load was made before the change, so the wait
    // is measured against the latency in force now, not the one at the time of the call.
    run(R"({"do":"ads","latency":5})");
    runner->frames(120);
    EXPECT_FALSE(ad->isLoaded());
    // Lowering it works on the same pending load: no second loadAd is made, and one frame is
    // enough.
    run(R"({"do":"ads","latency":0})");
    runner->frames(1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(HouseAds, BannerHidesShowsAndStaysGoneOnceDestroyed) {
    run(R"({"do":"ads","latency":0})");
    auto banner = ads().createBanner("b", BannerSize::FullWidth, BannerPosition::Top);
    banner->hide();  // hidden before it arrives: it stays hidden when it does
    banner->loadAd({});
    runner->frames(1);
    EXPECT_FALSE(banner->visible());
    // The advertisement arrived while the banner was hidden, so show() needs neither a new load
    // nor a frame.
    banner->show();
    EXPECT_TRUE(banner->visible());
    banner->destroy();
    EXPECT_TRUE(banner->destroyed());
    // Drops the events of the banner's life so far. What the trace holds at the end could then
    // come only from calls made after destroy(), and those must leave no event, a second destroy()
    // included.
    trace.clear();
    banner->show();
    banner->hide();
    banner->destroy();
    banner->loadAd({});
    EXPECT_FALSE(banner->visible());
    EXPECT_TRUE(adEvents().empty());
}

TEST_F(HouseAds, BannersAreDrawnFullWidthAtTheirEdge) {
    run(R"({"do":"ads","latency":0})");
    engine().setScreenSize(720, 1280);
    auto top = ads().createBanner("t", BannerSize::FullWidth, BannerPosition::Top);
    auto bottom = ads().createBanner("b", BannerSize::FullWidth, BannerPosition::Bottom);
    top->loadAd({});
    bottom->loadAd({});
    runner->frames(1);
    std::vector<engine::RectF> rects;
    // Banner pictures are placed in screen pixels. The filter leaves out whatever is drawn on the
    // canvas and the banners' texts, so one rectangle per banner remains.
    for (auto& item : runner->lastFrame().items)
        if (item.screenSpace && item.kind == engine::DrawItem::Kind::Picture)
            rects.push_back(item.rect);
    ASSERT_EQ(rects.size(), 2u);
    // The pictures are expected in the order the banners were made, top first. The height checked
    // below is 50 * 720 / 360 = 100.
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_EQ(rects[1].y + rects[1].h, 1280);
    for (auto& r : rects) {
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.w, 720);
        EXPECT_EQ(r.h, 100) << "50 of a 360-wide phone's units";
    }
}

// Where the portrait canvas is letterboxed on other screens, a banner lies in the bar and the
// canvas's free strip at its edge, or in a side bar, or nowhere: never over a control.
TEST_F(HouseAds, BannersKeepOffTheGamesControlsOnEveryScreen) {
    struct Case {
        const char* screen;
        float w, h;
        std::optional<engine::RectF> top, bottom;
    };
    using R = engine::RectF;
    // A banner unit here is the screen's shorter side / 360. On its side, 1920x1080 gives 3 pixels
    // a unit and a canvas scale of 0.5625. A banner 32 units high needs 96. Below the controls
    // 1080 - 1740 * 0.5625 = 101.25 is free, so it fits. Above them there is only 165 * 0.5625 =
    // 92.8, and a side bar of 656 is narrower than the 960 of 320 units, so the top banner has no
    // place.
    const Case cases[] = {
        {"phone 9:16", 1080, 1920, R{0, 0, 1080, 150}, R{0, 1770, 1080, 150}},
        {"tall phone: 90 high in the bars", 1080, 2400, R{0, 0, 1080, 270}, R{0, 2130, 1080, 270}},
        {"tablet upright: the strip holds 32 of 50", 1536, 2048, R{0, 0, 1536, 136.53334f},
         R{0, 2048 - 136.53334f, 1536, 136.53334f}},
        {"phone on its side: room below only", 1920, 1080, std::nullopt, R{0, 984, 1920, 96}},
        {"wide window: the top one in the left bar", 1920, 360, R{269.375f, 0, 320, 32},
         R{0, 328, 1920, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // In the wide window the scale is 360 / 1920 = 0.1875, so the canvas is 202.5 wide and
        // starts at x 858.75. A banner of 320 centred in that left bar starts at (858.75 - 320) /
        // 2 = 269.375, the expected x.
        const engine::CanvasFit fit = engine::CanvasFit::fit(c.w, c.h);
        // The menu buttons' top and the inventory's foot on this screen.
        const float controlsTop = fit.toScreen(0, 165).y, controlsFoot = fit.toScreen(0, 1740).y;
        const engine::RectF canvas = fit.toScreen(engine::RectF{0, 0, 1080, 1920});
        for (auto [position, expected] :
             {std::pair{BannerPosition::Top, c.top}, std::pair{BannerPosition::Bottom, c.bottom}}) {
            auto r = house().bannerRect(position, c.w, c.h);
            // Must come before the skip below: a missing rectangle is right only where the case
            // expects none.
            ASSERT_EQ(r.has_value(), expected.has_value());
            if (!r) continue;
            EXPECT_FLOAT_EQ(r->x, expected->x);
            EXPECT_FLOAT_EQ(r->y, expected->y);
            EXPECT_FLOAT_EQ(r->w, expected->w);
            EXPECT_FLOAT_EQ(r->h, expected->h);
            // A banner in a side bar shares no column with the canvas, so its height on the screen
            // cannot bring it over a control and the limits below do not apply. The 0.01 absorbs
            // float rounding at the canvas's edge.
            const bool besideCanvas =
                r->x + r->w <= canvas.x + 0.01f || r->x >= canvas.x + canvas.w - 0.01f;
            if (!besideCanvas) {
                if (position == BannerPosition::Top)
                    EXPECT_LE(r->y + r->h, controlsTop + 0.01f);
                else
                    EXPECT_GE(r->y, controlsFoot - 0.01f);
            }
        }
    }
}

TEST_F(HouseAds, ABannerThatFitsNowhereIsNotDrawnYetStaysShownToTheGame) {
    run(R"({"do":"ads","latency":0})");
    engine().setScreenSize(1920, 1080);
    auto top = ads().createBanner("t", BannerSize::FullWidth, BannerPosition::Top);
    top->loadAd({});
    runner->frames(1);
    for (auto& item : runner->lastFrame().items)
        EXPECT_FALSE(item.screenSpace && item.kind == engine::DrawItem::Kind::Picture);
    // describe() works out the rectangles for the size it is given, not for the engine's screen.
    // The same banner therefore has no rectangle at 1920x1080 and a full one at 1080x1920, while
    // visible stays true.
    auto state = house().describe(1920, 1080);
    EXPECT_EQ(state["banners"][0]["visible"], true);
    EXPECT_TRUE(state["banners"][0]["rect"].is_null());
    EXPECT_EQ(house().describe(1080, 1920)["banners"][0]["rect"].get<std::vector<float>>(),
              (std::vector<float>{0, 0, 1080, 150}));
}

// Three of the house's own advertisements, as the settings list them.
HouseAdverts threeAdverts() {
    // Milk has no Japanese line on purpose, for the test that falls back to English. The order
    // matters too: tests expect sauna, milk and castle to be dealt out in turn.
    HouseAdverts adverts;
    std::string why;
    EXPECT_TRUE(parseHouseAdverts(json::parse(R"({
        "mark": {"en": "Ad", "ja": "広告"},
        "adverts": [
          {"name": "sauna", "colour": [0.5, 0.3, 0.1], "line": {"en": "Sauna", "ja": "サウナ"}},
          {"name": "milk", "colour": [0.2, 0.4, 0.7], "line": {"en": "Milk"}},
          {"name": "castle", "colour": [0.1, 0.1, 0.3], "line": {"en": "Castle", "ja": "城"}}]
    })"),
                                  adverts, why))
        << why;
    return adverts;
}

// Keeps the drawing order, so a test can tell which text goes with which banner and what was drawn
// last.
std::vector<std::string> drawnTexts(const engine::DrawList& list) {
    std::vector<std::string> out;
    for (auto& item : list.items)
        if (item.kind == engine::DrawItem::Kind::Text && item.text) out.push_back(*item.text);
    return out;
}
// Pictures without a path, or with an empty one, are left out; what remains are those drawn from a
// picture file.
std::vector<std::string> drawnPictures(const engine::DrawList& list) {
    std::vector<std::string> out;
    for (auto& item : list.items)
        if (item.kind == engine::DrawItem::Kind::Picture && item.path && !item.path->empty())
            out.push_back(*item.path);
    return out;
}

TEST_F(HouseAds, EachFilledBannerAndFullScreenAdTakesTheNextAdvertInThePlayersLanguage) {
    house().setAdverts(threeAdverts());
    // Set before any frame is drawn, since the texts checked below come from frames drawn in this
    // language.
    engine().system().language = "Japanese";
    run(R"({"do":"ads","latency":0})");
    engine().setScreenSize(720, 1280);
    auto top = ads().createBanner("t", BannerSize::FullWidth, BannerPosition::Top);
    auto bottom = ads().createBanner("b", BannerSize::FullWidth, BannerPosition::Bottom);
    top->loadAd({});
    bottom->loadAd({});
    runner->frames(1);
    // The loads are answered in the order they were made: the top banner takes the first advert,
    // the bottom one the second.
    EXPECT_EQ(drawnPictures(runner->lastFrame()),
              (std::vector<std::string>{"pictures/ads/sauna_banner.png",
                                        "pictures/ads/milk_banner.png"}));
    // Each banner's line, English where the advert has no Japanese, and the mark on each.
    EXPECT_EQ(drawnTexts(runner->lastFrame()),
              (std::vector<std::string>{"サウナ", "広告", "Milk", "広告"}));
    // The square picture sits wholly inside its banner, as tall as it.
    for (auto& item : runner->lastFrame().items)
        if (item.path && *item.path == "pictures/ads/milk_banner.png") {
            EXPECT_EQ(item.rect.y + item.rect.h, 1280);
            EXPECT_EQ(item.rect.w, item.rect.h);
            EXPECT_TRUE(item.preserveAspect);
        }
    auto ad = ads().createInterstitial("i");
    ad->loadAd({});
    runner->frames(1);
    ASSERT_TRUE(ad->show());
    runner->frames(1);
    auto pictures = drawnPictures(runner->lastFrame());
    // The full-screen advertisement is drawn after the banners, so its picture is the last. It
    // takes the third advert because banners and full-screen ads draw from one shared round.
    EXPECT_EQ(pictures.back(), "pictures/ads/castle_full.png");
    auto texts = drawnTexts(runner->lastFrame());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "城"), texts.end());
    run(R"({"do":"ads","close":true})");
    // The next banner to fill starts the round again.
    top->loadAd({});
    // This is the fourth fill with three adverts, so the round wraps: sauna, milk, castle, sauna.
    runner->frames(1);
    EXPECT_EQ(drawnPictures(runner->lastFrame()).front(), "pictures/ads/sauna_banner.png");
}

TEST_F(HouseAds, AVideoAdvertMovesCloserAsItPlays) {
    house().setAdverts(threeAdverts());
    ads().video().start("media");
    ASSERT_TRUE(ads().video().show("zone"));
    // Looks for sauna's picture because the video is the first to take an advert in this test. If
    // nothing matches, the failure is recorded and an empty rectangle returned, so the test goes
    // on without a dangling item.
    auto pictureRect = [&] {
        for (auto& item : runner->lastFrame().items)
            if (item.path && *item.path == "pictures/ads/sauna_full.png") return item.rect;
        ADD_FAILURE() << "no video picture drawn";
        return engine::RectF{};
    };
    runner->frames(1);
    float early = pictureRect().w;
    run(R"({"do":"wait","seconds":10})");
    // Ten seconds into the video the picture must be more than 5% wider than in its first frame.
    EXPECT_GT(pictureRect().w, early * 1.05f);
    auto texts = drawnTexts(runner->lastFrame());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Ad"), texts.end()) << "marked as an advert";
}

TEST(HouseAdvertList, RefusesAListThatDoesNotSayWhatItShows) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each list has one fault, and the message must name its place: by index while the advert has
    // no name, by name once it has one. A colour part of 2 is refused. A line in Japanese alone is
    // refused as well, since English is what other languages fall back to.
    const Case cases[] = {
        {R"({"adverts": [{"name": "a", "colour": [0, 0, 0], "line": {"en": "A"}}]})", "mark"},
        {R"({"mark": {"en": "Ad"}, "adverts": []})", "adverts"},
        {R"({"mark": {"en": "Ad"}, "adverts": [{"colour": [0, 0, 0], "line": {"en": "A"}}]})",
         "adverts[0].name"},
        {R"({"mark": {"en": "Ad"}, "adverts": [{"name": "a", "colour": [0, 2, 0],
             "line": {"en": "A"}}]})",
         "adverts \"a\".colour"},
        {R"({"mark": {"en": "Ad"}, "adverts": [{"name": "a", "colour": [0, 0, 0],
             "line": {"ja": "A"}}]})",
         "adverts \"a\".line"},
        {R"({"mark": {"en": "Ad", "ja": 5}, "adverts": [{"name": "a", "colour": [0, 0, 0],
             "line": {"en": "A"}}]})",
         "mark.ja"},
    };
    for (auto& c : cases) {
        HouseAdverts adverts;
        std::string why;
        EXPECT_FALSE(parseHouseAdverts(json::parse(c.text), adverts, why)) << c.text;
        // Only the place of the fault is looked for, so the rest of the message can be reworded
        // freely.
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
}

TEST_F(HouseAds, ClosingIsToldFromTheNextFrameNotFromTheTap) {
    run(R"({"do":"ads","latency":0})");
    auto ad = ads().createInterstitial("i");
    int closed = 0;
    ad->onClosed([&] { ++closed; });
    ad->loadAd({});
    runner->frames(1);
    ASSERT_TRUE(ad->show());
    // Showing uses up the load, so the second show() below is refused until another loadAd is
    // answered.
    EXPECT_FALSE(ad->isLoaded()) << "an interstitial shows once per load";
    EXPECT_FALSE(ad->show());
    run(R"({"do":"ads","close":true})");
    // Closing has two steps: the screen is free at once, while the callback waits for the next
    // frame. Code that reacts to onClosed never runs inside the call that closed the ad.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(house().fullScreenShowing());
    runner->frames(1);
    EXPECT_EQ(closed, 1);
    // More frames must not repeat the notification; it is handed out once per closing.
    runner->frames(5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ops().back(), "interstitial closed");
}

TEST_F(HouseAds, FullScreenAdvertisementTakesEveryTapUntilItsCloseButton) {
    run(R"({"do":"ads","latency":0})");
    auto* play = engine().findAnyObject("Play");
    auto ad = ads().createInterstitial("i");
    ad->loadAd({});
    runner->frames(1);
    // Shows that the button takes taps before the ad, so the refusal after show() can only come
    // from the ad.
    ASSERT_TRUE(engine().tapObject(*play));
    ad->show();
    EXPECT_FALSE(engine().tapObject(*play));
    // tap() answers true because the advertisement took the tap, though the point is not on its
    // close button.
    EXPECT_TRUE(engine().tap(540, 960)) << "taken, but not closed";
    EXPECT_TRUE(house().fullScreenShowing());
    runner->frames(1);
    auto& items = runner->lastFrame().items;
    // The first item must be the backdrop over the whole screen, bars included, not just over the
    // canvas.
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[0].screenSpace);
    EXPECT_EQ(items[0].rect.w, engine().screenWidth());
    EXPECT_EQ(items[0].rect.h, engine().screenHeight());
    // The close button is drawn on the canvas, where taps land.
    const engine::DrawItem* button = nullptr;
    // tap() takes canvas coordinates, so only an item on the canvas can be aimed at by its own
    // rectangle. With no break the loop ends on the last such picture, the one drawn on top.
    for (auto& item : items)
        if (!item.screenSpace && item.kind == engine::DrawItem::Kind::Picture) button = &item;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(
        engine().tap(button->rect.x + button->rect.w / 2, button->rect.y + button->rect.h / 2));
    EXPECT_FALSE(house().fullScreenShowing());
    EXPECT_TRUE(engine().tapObject(*play));
}

TEST_F(HouseAds, AVideoSendsTheApplicationAwayAndBackFromTheFrame) {
    ads().video().start("media");
    ASSERT_TRUE(ads().video().canShow("zone"));
    ASSERT_TRUE(ads().video().show("zone"));
    // show() and closing only ask for the change. The pause begins with the frame after show() and
    // ends with the frame after the close, so a test has to run a frame before it looks at
    // paused().
    EXPECT_FALSE(engine().paused());
    EXPECT_FALSE(ads().engineAds().isReady()) << "one full-screen advertisement at a time";
    runner->frames(1);
    EXPECT_TRUE(engine().paused());
    run(R"({"do":"ads","close":true})");
    EXPECT_TRUE(engine().paused());
    runner->frames(1);
    EXPECT_FALSE(engine().paused());
    // A video has no create or load event of its own; start() is the only step before show().
    EXPECT_EQ(ops(), (std::vector<std::string>{"video start", "video show", "video closed"}));
}

TEST_F(HouseAds, VideoServicesFollowTheirReadiness) {
    EXPECT_FALSE(ads().video().canShow("zone")) << "not before the SDK is started";
    EXPECT_FALSE(ads().video().show("zone"));
    ads().video().start("media");
    // start() has been called by now, so the refusals below come from the readiness switches
    // alone.
    run(R"({"do":"ads","video":{"sdk":false,"engine":false}})");
    EXPECT_FALSE(ads().video().canShow("zone"));
    EXPECT_FALSE(ads().engineAds().isReady());
    EXPECT_FALSE(ads().engineAds().show());
    // Names only the engine's switch, and the one for the SDK keeps its earlier false: keys left
    // out of a line are not reset.
    run(R"({"do":"ads","video":{"engine":true}})");
    EXPECT_FALSE(ads().video().canShow("zone"));
    EXPECT_TRUE(ads().engineAds().isReady());
    EXPECT_TRUE(ads().engineAds().show());
    EXPECT_EQ(house().fullScreenKind(), FullScreenKind::EngineAd);
}

TEST_F(HouseAds, AVideoNobodyClosesEndsByItself) {
    house().setVideoLength(2);
    ASSERT_TRUE(ads().engineAds().show());
    // Two seconds are 120 frames: at 110 the video still runs, and at 130 it has ended and the
    // pause has been lifted too.
    runner->frames(110);
    EXPECT_TRUE(house().fullScreenShowing());
    runner->frames(20);
    EXPECT_FALSE(house().fullScreenShowing());
    EXPECT_FALSE(engine().paused());
}

TEST_F(HouseAds, ABannerNobodyHoldsStaysOnScreenIfShownAndGoesIfHidden) {
    run(R"({"do":"ads","latency":0})");
    auto shown = ads().createBanner("shown", BannerSize::FullWidth, BannerPosition::Top);
    auto hidden = ads().createBanner("hidden", BannerSize::FullWidth, BannerPosition::Bottom);
    shown->loadAd({});
    hidden->loadAd({});
    runner->frames(1);
    hidden->hide();
    // Letting go of the last handle is not destroy(). The network keeps a banner the player can
    // see and drops one that is hidden, since nobody is left who could show it again.
    shown.reset();
    hidden.reset();
    auto banners = house().describe()["banners"];
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]["unit"], "shown");
    EXPECT_EQ(banners[0]["visible"], true);
}

// The game makes a new banner at each scene and lets go of the old one, which a real network
// would keep on screen: at one edge the newcomer takes its place instead of piling up.
TEST_F(HouseAds, ABannerComingOntoTheScreenReplacesTheOneNobodyHoldsAtItsEdge) {
    run(R"({"do":"ads","latency":0})");
    std::shared_ptr<Banner> top, bottom;
    // Assigning a new banner releases the one from the trip before, which stays on screen until
    // the newcomer fills. Two frames per trip are enough for that at latency 0. If nothing were
    // replaced, 100 banners would be listed at the end.
    for (int trip = 0; trip < 50; ++trip) {
        top = ads().createBanner("top", BannerSize::FullWidth, BannerPosition::Top);
        bottom = ads().createBanner("bottom", BannerSize::FullWidth, BannerPosition::Bottom);
        top->loadAd({});
        bottom->loadAd({});
        runner->frames(2);
    }
    auto banners = house().describe()["banners"];
    ASSERT_EQ(banners.size(), 2u) << banners.dump();
    EXPECT_TRUE(top->visible());
    EXPECT_TRUE(bottom->visible());
    // Until the newcomer has an advertisement, the old one keeps the place.
    run(R"({"do":"ads","fill":false})");
    // The assignment releases the last "top", but "empty" never fills and so never takes its
    // place. Three are listed: the old top, the bottom one and the empty one.
    top = ads().createBanner("empty", BannerSize::FullWidth, BannerPosition::Top);
    top->loadAd({});
    runner->frames(2);
    EXPECT_EQ(house().describe()["banners"].size(), 3u);
    // A hidden one shown again replaces too.
    run(R"({"do":"ads","fill":true})");
    auto held = ads().createBanner("held", BannerSize::FullWidth, BannerPosition::Top);
    held->hide();
    held->loadAd({});
    runner->frames(2);
    EXPECT_EQ(house().describe()["banners"].size(), 4u) << "hidden: nothing replaced yet";
    // Replacing happens inside show(), with no frame in between. Only the old "top" goes, as
    // nobody holds it; "empty" lies at the same edge but the variable top still holds it.
    held->show();
    auto after = house().describe()["banners"];
    std::vector<std::string> units;
    for (auto& b : after)
        units.push_back(b["unit"]);
    EXPECT_EQ(units, (std::vector<std::string>{"bottom", "empty", "held"}));
}

TEST_F(HouseAds, HandlesOutlivingTheEngineDoNothing) {
    auto banner = ads().createBanner("b", BannerSize::FullWidth, BannerPosition::Top);
    auto ad = ads().createInterstitial("i");
    ad->onClosed([] { FAIL() << "no engine, no closing"; });
    // From here on ads(), house() and engine() must not be used, as they all go through the
    // runner. The handles are called directly; each call must return quietly, and the engine's end
    // must not count as a closing.
    runner.reset();
    banner->loadAd({});
    banner->show();
    banner->hide();
    banner->destroy();
    EXPECT_TRUE(banner->destroyed());
    ad->loadAd({});
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());
    ad->destroy();
}

TEST_F(HouseAds, ScriptLinesAreCheckedBeforeAnyTakesEffect) {
    // One line for each kind of mistake: no setting at all, a wrong type, a negative latency, an
    // unknown key inside video, close set to false, and an unknown key beside a valid one.
    for (const char* line :
         {R"({"do":"ads"})", R"({"do":"ads","fill":"no"})", R"({"do":"ads","latency":-1})",
          R"({"do":"ads","video":{"sdk":1}})", R"({"do":"ads","video":{"other":true}})",
          R"({"do":"ads","close":false})", R"({"do":"ads","fill":false,"colour":"red"})"})
        EXPECT_FALSE(runError(line).empty()) << line;
    // The last line above asks for fill false next to an unknown key. Fill is still true, so a
    // line is checked whole before its first setting is applied.
    EXPECT_TRUE(house().fill()) << "the bad line with a good key changed nothing";
    // Closing with nothing on screen is a well-formed line, so run() accepts it; the complaint
    // goes to the engine's log instead of the line's error.
    run(R"({"do":"ads","close":true})");
    ASSERT_FALSE(engine().log().errors().empty());
    EXPECT_EQ(engine().log().errors().back(),
              "script: ads close: no full-screen advertisement shows");
}

TEST_F(HouseAds, DumpTellsWhatTheNetworkHolds) {
    auto banner = ads().createBanner("b", BannerSize::FullWidth, BannerPosition::Bottom);
    banner->loadAd({});
    run(R"({"do":"dump","what":"ads"})");
    // The dump is written to the trace as the newest line, with its content under value. No frame
    // has run since loadAd, which is why the banner's load still reads "loading".
    auto value = trace.back()["value"];
    EXPECT_EQ(value["banners"][0]["position"], "bottom");
    EXPECT_EQ(value["banners"][0]["load"], "loading");
    EXPECT_EQ(value["fullScreen"], nullptr);
}

}  // namespace
