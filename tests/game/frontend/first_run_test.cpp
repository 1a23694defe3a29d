// From the splash through the consent-region screen to the title, and what the next start
// finds in the store.
#include <gtest/gtest.h>

#include "game/frontend/gdpr_system.hpp"
#include "game/state/fade_manager.hpp"
#include "tests/game/front_support.hpp"

namespace {

using front::countryIndex;
using front::kFixture;
using front::scenes;
using support::GameHarness;
using Lines = std::vector<std::string>;

TEST(Splash, FirstStartWithEmptyStoreGoesToConsentScreenAfterTwoSeconds) {
    // Without a scene name the harness begins at the splash, and nothing has been put into the
    // store.
    GameHarness h(kFixture);
    // 1.95 s and then 2.05 s in total bracket the two-second splash.
    h.run(R"({"do":"wait","seconds":1.95})");
    EXPECT_EQ(scenes(h), (Lines{"scene splash"}));
    h.run(R"({"do":"wait","seconds":0.1})");
    EXPECT_EQ(scenes(h), (Lines{"scene splash", "scene gdpr"}));
    EXPECT_TRUE(h.effects({"consent"}).empty());
}

// gd000 alone picks the next scene, and whatever is not zero counts as given: -7 leads to the
// title and is traced as consent 0=1. gd001 is loaded as well but does not change the route. A
// stored zero leaves no consent line.
TEST(Splash, RoutesByStoredConsentFlagZeroOnly) {
    struct Case {
        const char* stored;
        const char* next;
        Lines consent;
    };
    const Case cases[] = {
        {R"({"gd000":1,"gd001":0})", "scene title", {"consent 0=1"}},
        {R"({"gd000":-7})", "scene title", {"consent 0=1"}},
        {R"({"gd000":1,"gd001":1})", "scene title", {"consent 0=1", "consent 1=1"}},
        // A store edited by hand: consent without an answer still asks.
        {R"({"gd000":0,"gd001":1})", "scene gdpr", {"consent 1=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        GameHarness h(kFixture);
        // The values go in before time passes, so they are there when the splash reads the store.
        h.run(std::string(R"({"do":"store","values":)") + c.stored + "}");
        h.run(R"({"do":"wait","seconds":2.1})");
        EXPECT_EQ(scenes(h), (Lines{"scene splash", c.next}));
        EXPECT_EQ(h.effects({"consent"}), c.consent);
    }
}

// Opens the consent screen and runs one frame before each test, so that the drop-down and its
// texts are filled in. choose takes the display name with its leading space, turns it into a table
// index through countryIndex and selects that entry.
class ConsentScreen : public ::testing::Test {
  protected:
    GameHarness h{kFixture, "gdpr"};
    void SetUp() override { h.frames(1); }
    void choose(std::string_view country) {
        h.run(R"({"do":"choose","object":"CountryList","index":)" +
              std::to_string(countryIndex(country)) + "}");
    }
    std::string text(const char* object) {
        return h.engine().findAnyObject(object)->getComponent<engine::Text>()->text;
    }
};

TEST_F(ConsentScreen, DropDownHoldsEveryCountryInCodeOrderAndStartsOnAndorra) {
    auto* list = h.engine().findAnyObject("CountryList")->getComponent<engine::Dropdown>();
    const auto& options = list->options();
    ASSERT_EQ(options.size(), 249u);
    // The drop-down must keep the table's order, because choose and countryIndex use a table index
    // as the option index.
    for (std::size_t i = 0; i < options.size(); ++i)
        EXPECT_EQ(options[i].text, game::CountriesFlags::kCountries[i].name) << i;
    EXPECT_EQ(options.front().text, " Andorra");
    EXPECT_EQ(options.back().text, " Zimbabwe");
    EXPECT_EQ(list->value(), 0);
    EXPECT_EQ(text("KUNI"), " Andorra");
    EXPECT_EQ(text("CountryName"), " Andorra, AD");
}

TEST_F(ConsentScreen, ChoosingShowsNameCodeAndFlag) {
    choose(" Japan");
    EXPECT_EQ(text("KUNI"), " Japan");
    EXPECT_EQ(text("CountryName"), " Japan, JP");
    engine::Picture flag =
        h.engine().findAnyObject("FlagImage")->getComponent<engine::Image>()->picture;
    // Holds with or without installed pictures, since both sides come from the same lookup; the
    // check of the file name below needs the folder.
    EXPECT_EQ(flag, game::CountriesFlags::LoadFlag("JP"));
    if (game::CountriesFlags::picturesFolder().empty())
        GTEST_SKIP() << "no flag pictures installed";
    EXPECT_TRUE(flag.path.ends_with("/jp.png")) << flag.path;
}

TEST_F(ConsentScreen, JapanIsAcceptedAtOnceAndFadesToTitleOverThreeAndThreeSeconds) {
    choose(" Japan");
    h.clearTrace();
    h.tap("SelectButton");
    // Japan lies outside the consent region, so GDAD is not shown: the answer is stored at once,
    // with gd001 at 0.
    EXPECT_EQ(h.effects({"active", "consent", "store", "commit"}),
              (Lines{"show TANK", "consent 0=1", "store gd000=1", "store gd001=0", "commit 2"}));
    double tapped = h.engine().time();
    // The pointer is used again after the scene has changed, so the fade manager must outlive the
    // scene it was found in.
    auto* fader = h.engine().findFirst<game::FadeManager>();
    h.run(R"({"do":"wait","seconds":2.9})");
    EXPECT_TRUE(scenes(h).empty());
    h.run(R"({"do":"wait","seconds":0.2})");
    ASSERT_EQ(scenes(h), (Lines{"scene title"}));
    // 0.04 s allows a little over two frames of 1/60 s.
    EXPECT_NEAR(front::timeOf(h, "scene title") - tapped, 3.0, 0.04);
    EXPECT_TRUE(fader->fading());
    // The waits add up to 6.1 s, just past 3 s of darkening and 3 s of brightening.
    h.run(R"({"do":"wait","seconds":3.0})");
    EXPECT_FALSE(fader->fading());
}

TEST(ConsentScreenRegion, CountryOfTheRegionAsksAndStoresNothingUntilYes) {
    for (const char* country :
         {" Czech Republic", " Luxembourg", " United Kingdom of Great Britain", " Iceland"}) {
        SCOPED_TRACE(country);
        GameHarness g(kFixture, "gdpr");
        g.frames(1);
        g.run(R"({"do":"choose","object":"CountryList","index":)" +
              std::to_string(countryIndex(country)) + "}");
        g.clearTrace();
        g.tap("SelectButton");
        // Longer than the three-second fade, so a scene change begun by SelectButton would have
        // shown up in the trace.
        g.run(R"({"do":"wait","seconds":4})");
        // Consent 0 is already set in the running game at this point, but no store or commit line
        // follows until YesButton is tapped.
        EXPECT_EQ(g.effects({"active", "consent", "store", "commit", "scene"}),
                  (Lines{"consent 0=1", "show GDAD"}));
        g.clearTrace();
        g.tap("YesButton");
        EXPECT_EQ(
            g.effects({"active", "consent", "store", "commit"}),
            (Lines{"consent 1=1", "show TANK", "store gd000=1", "store gd001=1", "commit 2"}));
        g.run(R"({"do":"wait","seconds":3.1})");
        EXPECT_EQ(scenes(g), (Lines{"scene title"}));
    }
}

TEST_F(ConsentScreen, DecliningThenStayingReturnsToTheDialog) {
    choose(" Germany");
    h.tap("SelectButton");
    h.clearTrace();
    h.tap("NoButton");
    h.tap("AppNoButton");
    // effects without a filter returns lines of all kinds, so this also shows that declining
    // stores nothing. GDAD is not hidden while APPEND is up, which is why YesButton still works
    // afterwards.
    EXPECT_EQ(h.effects(), (Lines{"show APPEND", "hide APPEND"}));
    EXPECT_TRUE(h.engine().findAnyObject("GDAD")->activeSelf());
    h.tap("YesButton");
    EXPECT_EQ(h.effects({"store"}), (Lines{"store gd000=1", "store gd001=1"}));
}

TEST_F(ConsentScreen, QuittingFromTheConfirmationStoresNothing) {
    choose(" France");
    h.tap("SelectButton");
    h.tap("NoButton");
    h.clearTrace();
    h.tap("AppYesButton");
    // The unfiltered list holds the quit alone: no store line, no commit and no scene change.
    EXPECT_EQ(h.effects(), (Lines{"quit"}));
    EXPECT_TRUE(h.platform().quitRequested());
}

// The leading space, the case of the letters and the end of the string all count: " Germany" is
// inside, while "Germany", " germany" and " Germany " are outside. An empty name is outside too.
TEST(ConsentRegion, NamesMatchOnlyExactly) {
    struct Case {
        const char* name;
        bool inside;
    };
    const Case cases[] = {
        {" Germany", true},   {" Luxembourg", true}, {" Liechtenstein", true},
        {"Germany", false},   {" germany", false},   {" GERMANY", false},
        {" Germany ", false}, {" Japan", false},     {" Switzerland", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::inConsentRegion(c.name), c.inside) << '"' << c.name << '"';
    // For a name missing from the table, countryIndex itself adds the failure and returns 0.
    for (auto name : game::kConsentRegion)
        EXPECT_GE(countryIndex(name), 0) << "every region name is a country of the table";
}

TEST(ConsentRegion, TextThatIsNoCountryCountsAsOutside) {
    GameHarness h(kFixture, "gdpr");
    h.frames(1);
    // Without its leading space the text matches no name of the region, so it is treated like
    // Japan: accepted without the dialog, with gd001 stored as 0.
    h.engine().findAnyObject("KUNI")->getComponent<engine::Text>()->text = "Germany";
    h.clearTrace();
    h.tap("SelectButton");
    EXPECT_EQ(h.effects({"store"}), (Lines{"store gd000=1", "store gd001=0"}));
}

// What the consent screen stored is what the splash of the next launch reads.
TEST(NextStart, FollowsWhatTheFirstStoredInTheStoreFile) {
    struct Case {
        const char* country;
        std::vector<const char*> taps;
        const char* nextStart;
    };
    // The third case quits from the confirmation, which stores nothing, so the next start has to
    // ask again.
    const Case cases[] = {
        {" Japan", {"SelectButton"}, "scene title"},
        {" Spain", {"SelectButton", "YesButton"}, "scene title"},
        {" Spain", {"SelectButton", "NoButton", "AppYesButton"}, "scene gdpr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.taps.back());
        support::TempDir dir;
        auto file = dir.path() / "store.sqlite3";
        engine::Log probeLog;
        // The probe uses a file of its own, so store.sqlite3 does not exist yet when the first
        // game starts.
        if (!engine::SqliteStoreBackend::open(dir.path() / "probe.sqlite3", probeLog))
            GTEST_SKIP() << "this build has no SQLite store to keep a file";
        {
            // The block ends this game before the next one opens the same file, so what the second
            // reads has to come from the file.
            GameHarness first(kFixture, "", file);
            // Takes the game past the two-second splash to the consent screen, where the drop-down
            // exists.
            first.run(R"({"do":"wait","seconds":2.1})");
            first.run(R"({"do":"choose","object":"CountryList","index":)" +
                      std::to_string(countryIndex(c.country)) + "}");
            for (auto* tap : c.taps)
                first.tap(tap);
            // Lets the three-second fade to the title finish before the game is closed.
            first.run(R"({"do":"wait","seconds":3.5})");
        }
        GameHarness next(kFixture, "", file);
        next.run(R"({"do":"wait","seconds":2.1})");
        EXPECT_EQ(scenes(next), (Lines{"scene splash", c.nextStart}));
    }
}

}  // namespace
