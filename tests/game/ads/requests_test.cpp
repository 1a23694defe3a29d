// Every advertisement request of the game follows consent flag 1, and the banners are shared
// through their classes.
#include <gtest/gtest.h>

#include "game/ads/banner_placements.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::kFixture;
using front::scenes;
using support::GameHarness;
using Lines = std::vector<std::string>;

// The whole road a player takes: splash, title, rooms, an ending, back to the title; every
// request on it, banners and interstitials alike.
TEST(AdRequests, CarryTheNonPersonalisedExtraExactlyWhenConsentWasGiven) {
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "consent given" : "no consent");
        GameHarness h(kFixture);
        // gd000 is 1 in both runs, so consent in gd001 is the only difference between them. It is
        // stored before the first wait, ahead of the requests that have to follow it.
        h.run(std::string(R"({"do":"store","values":{"gd000":1,"gd001":)") +
              (accepted ? "1" : "0") + "}}");
        h.run(R"({"do":"wait","seconds":2.1})");
        h.tap("NewGameButton");
        h.run(R"({"do":"wait","seconds":4.5})");
        h.tap("Exit1");
        h.run(R"({"do":"wait","seconds":5})");
        h.tap("TitleButton");
        h.run(R"({"do":"wait","seconds":3.5})");
        ASSERT_EQ(scenes(h), (Lines{"scene splash", "scene title", "scene room1", "scene ending1",
                                    "scene title"}));
        std::string extra = accepted ? " npa=1" : "";
        auto loads = h.events("ad");
        // Creates, shows, hides and destroys also carry the kind "ad"; the extras are compared on
        // the load requests alone.
        std::erase_if(loads, [](const support::json& e) { return e["op"] != "load"; });
        Lines got;
        for (auto& e : loads)
            got.push_back(support::compact(e));
        // Two groups of three, one from room1 and one from ending1, each an interstitial followed
        // by the top and bottom banners. The splash and the title add none.
        EXPECT_EQ(got, (Lines{"ad interstitial load" + extra, "ad banner load top" + extra,
                              "ad banner load bottom" + extra, "ad interstitial load" + extra,
                              "ad banner load top" + extra, "ad banner load bottom" + extra}));
        // The count is checked apart from the text, so an additional extra beside npa fails here:
        // exactly one with consent, none without.
        for (auto& e : loads)
            EXPECT_EQ(e["extras"].size(), accepted ? 1u : 0u) << e.dump();
    }
}

TEST(AdRequests, UseTheSettingsIdentifiersUnlessTheSceneGivesOne) {
    struct Case {
        const char* scene;
        Lines units;
    };
    // The units stand in order of creation: interstitial, top banner, bottom banner. In ending1
    // the bottom one comes from the scene as scene-bottom, while the other two fall back to the
    // settings.
    const Case cases[] = {
        {"room1", {"unit-resume", "unit-top", "unit-bottom"}},
        {"ending1", {"unit-ending", "unit-top", "scene-bottom"}},
    };
    for (const auto& c : cases) {
        GameHarness h(kFixture, c.scene);
        h.frames(1);
        Lines units;
        // Creation is what names the unit, so a single frame is enough and no load has to finish.
        for (auto& e : h.events("ad"))
            if (e["op"] == "create") units.push_back(e["unit"].get<std::string>());
        EXPECT_EQ(units, c.units) << c.scene;
    }
}

class Banners : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "room1"};
    void SetUp() override {
        // Long enough for the banners to load. Clearing the trace afterwards leaves each test with
        // only the effects of its own calls.
        h.run(R"({"do":"wait","seconds":1.1})");
        h.clearTrace();
    }
};

TEST_F(Banners, AreOnScreenOnceLoadedAtTheirEdges) {
    ASSERT_TRUE(game::AdHeader::bannerView(h.engine())->visible());
    ASSERT_TRUE(game::AdFooter::bannerView(h.engine())->visible());
    engine::DrawList list;
    h.engine().render(list);
    // Banners are recognised by where they are drawn: a screen-space picture at y 0 across the
    // full width is the top one, and one whose lower edge meets the screen height is the bottom
    // one. Any other picture placed like that in room1 would raise the counts.
    int atTop = 0, atBottom = 0;
    for (auto& item : list.items) {
        if (!item.screenSpace || item.kind != engine::DrawItem::Kind::Picture) continue;
        if (item.rect.y == 0 && item.rect.w == h.engine().screenWidth()) ++atTop;
        if (item.rect.y + item.rect.h == h.engine().screenHeight()) ++atBottom;
    }
    EXPECT_EQ(atTop, 1);
    EXPECT_EQ(atBottom, 1);
}

// FooterHide records a hide and then a destroy, so the FooterShow after it has no banner to act on
// and leaves no effect. The top banner is held separately and stays visible.
TEST_F(Banners, HideDestroysSoAShowBringsNothingBack) {
    h.call("AdFooter.FooterHide");
    h.call("AdFooter.FooterShow");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad banner hide bottom", "ad banner destroy bottom"}));
    EXPECT_FALSE(game::AdFooter::bannerView(h.engine())->visible());
    EXPECT_TRUE(game::AdHeader::bannerView(h.engine())->visible());
}

TEST_F(Banners, ShowHideAndDestroyWorkThroughTheSharedReference) {
    // Unlike FooterHide, HeaderDestroy records no hide of its own; the HeaderHide that follows it
    // adds nothing to the trace.
    h.call("AdHeader.HeaderShow");
    h.call("AdHeader.HeaderDestroy");
    h.call("AdHeader.HeaderHide");
    EXPECT_EQ(h.effects({"ad"}), (Lines{"ad banner show top", "ad banner destroy top"}))
        << "a destroyed banner takes no more calls";
}

TEST_F(Banners, ASceneEnteredAgainRequestsNewOnesAndTheReferenceNamesThem) {
    // Kept so that the view of the second visit can be told from this one, and so that the old one
    // can be queried after the scene has gone.
    auto first = game::AdFooter::bannerView(h.engine());
    h.tap("TitleAskButton");
    h.tap("TitleYes");
    h.run(R"({"do":"wait","seconds":4.1})");  // the fade out and in
    h.tap("NewGameButton");
    h.run(R"({"do":"wait","seconds":3.2})");
    // SetUp cleared the trace once room1 was running, so the list begins with the title and room1
    // appears only for the second visit.
    ASSERT_EQ(scenes(h), (Lines{"scene title", "scene room1"}));
    ASSERT_NE(game::AdFooter::bannerView(h.engine()), first);
    EXPECT_TRUE(game::AdFooter::bannerView(h.engine())->visible());
    EXPECT_FALSE(first->visible()) << "hidden on the way out, and left so";
}

}  // namespace
