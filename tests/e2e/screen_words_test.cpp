// Every word a player reads on the screens around the room comes in the player's language: the
// game's name over the title, the maker's name on the splash, and the house advertisements'
// lines and mark. Played through the shipped scenes with the system's language set as the
// device would report it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_script.hpp"
#include "engine/ads/house_adverts.hpp"
#include "engine/backends/headless/runner.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "game/register.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts shipped scenes inside the test process under a chosen system language, then compares what
// they show with the texts and pictures of that language. A small fixture owns the registry and
// the headless runner and sets the language before the start; a test then runs some frames and
// looks at named components or at the last frame's draw items. The house advertisements are also
// checked straight from the settings file, without a scene.
struct Language {
    const char* name;  // as the system reports it
    const char* code;  // the texts' and pictures' code
};
// Five languages but four codes: Russian stands for a language the game has no texts for and must
// get the English ones. The sets gathered over this table therefore end with 4 entries.
const Language kLanguages[] = {{"English", "en"},
                               {"Japanese", "ja"},
                               {"Korean", "ko"},
                               {"ChineseTraditional", "zh"},
                               {"Russian", "en"}};

class Screens {
  public:
    Screens(const std::string& scene, const std::string& language) {
        game::registerGame(m_registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        options.scene = scene;
        // The callback drops what it is given, as these tests read the engine's objects and the
        // last frame instead.
        m_runner = std::make_unique<engine::HeadlessRunner>(m_registry, options,
                                                            [](const std::string&) {});
        engine::ads::addScriptActions(*m_runner);
        // Must come before start, so that the first scene already comes up in this language.
        m_runner->platform().system().language = language;
        // A constructor cannot return the result, so it is kept for the tests to assert before
        // they touch the scene.
        m_started = m_runner->start();
    }
    bool started() const { return m_started; }
    engine::HeadlessRunner& runner() { return *m_runner; }
    engine::Engine& engine() { return m_runner->engine(); }
    template <class C>
    C* component(const char* object) {
        // A missing object and an object without this component both give null, so one check in
        // the test covers both.
        auto* o = engine().findAnyObject(object);
        return o ? o->getComponent<C>() : nullptr;
    }
    // The texts and pictures of the last frame's screen-space items (the advertisements).
    std::set<std::string> drawn(engine::DrawItem::Kind kind) const {
        // Holds copies, not pointers into the frame, and equal strings fall together into one
        // entry.
        std::set<std::string> out;
        for (auto& item : m_runner->lastFrame().items) {
            if (!item.screenSpace || item.kind != kind) continue;
            // Text items are known by their words and others by their picture's path; an item with
            // neither is left out.
            const std::string* s = kind == engine::DrawItem::Kind::Text ? item.text : item.path;
            if (s && !s->empty()) out.insert(*s);
        }
        return out;
    }

  private:
    // Members are destroyed in reverse order, so the registry outlives the runner built from it.
    engine::Registry m_registry;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    bool m_started = false;
};

json shippedSettings() {
    std::ifstream in(fs::path(RE_ASSETS_DIR) / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    // Throws on text that is not JSON, an empty one included, so a missing settings file fails the
    // test here.
    return json::parse(text.str());
}

TEST(ScreenWords, TheTitleShowsTheGamesNameInThePlayersLanguage) {
    std::set<std::string> pictures;
    for (auto& l : kLanguages) {
        SCOPED_TRACE(l.name);
        Screens s("title", l.name);
        ASSERT_TRUE(s.started());
        s.runner().frames(2);
        auto* image = s.component<engine::Image>("TitleName");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->picture->path, std::string("pictures/title_name_") + l.code + ".png");
        // The name alone could match with no such file in the folder, for instance
        // pictures/title_name_ko.png for Korean.
        EXPECT_TRUE(fs::is_regular_file(fs::path(RE_ASSETS_DIR) / image->picture->path));
        pictures.insert(image->picture->path);
    }
    EXPECT_EQ(pictures.size(), 4u) << "one name picture per language the game speaks";
}

TEST(ScreenWords, TheSplashWritesTheMakersNameInThePlayersLanguage) {
    std::set<std::string> names;
    for (auto& l : kLanguages) {
        SCOPED_TRACE(l.name);
        Screens s("", l.name);
        ASSERT_TRUE(s.started());
        s.runner().frames(1);
        auto* text = s.component<engine::Text>("SplashMaker");
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->text->empty());
        // With the code in front, English and Russian share one entry only if both show the same
        // name; a different one for Russian would make five.
        names.insert(std::string(l.code) + ":" + text->text.get());
    }
    EXPECT_EQ(names.size(), 4u) << "English for Russian; a name of its own for each other";
}

TEST(ScreenWords, EveryHouseAdvertHasItsLineInEachLanguageAndItsPictures) {
    engine::ads::HouseAdverts adverts;
    std::string why;
    ASSERT_TRUE(engine::ads::parseHouseAdverts(shippedSettings()["ads"]["house"], adverts, why))
        << why;
    EXPECT_GE(adverts.adverts.size(), 3u) << "several variants";
    // Codes rather than the language table, where en stands twice.
    for (const char* code : {"en", "ja", "ko", "zh"}) {
        EXPECT_TRUE(adverts.mark.count(code)) << "the mark in " << code;
        for (auto& a : adverts.adverts)
            EXPECT_TRUE(a.line.count(code)) << a.name << " in " << code;
    }
    for (auto& a : adverts.adverts)
        for (auto& picture : {a.banner, a.fullScreen})
            EXPECT_TRUE(fs::is_regular_file(fs::path(RE_ASSETS_DIR) / picture)) << picture;
}

TEST(ScreenWords, TheTitlesBannersShowTheHousesAdvertsMarkedInThePlayersLanguage) {
    engine::ads::HouseAdverts adverts;
    std::string why;
    ASSERT_TRUE(engine::ads::parseHouseAdverts(shippedSettings()["ads"]["house"], adverts, why));
    for (auto& l : kLanguages) {
        SCOPED_TRACE(l.name);
        Screens s("title", l.name);
        ASSERT_TRUE(s.started());
        std::string error;
        ASSERT_TRUE(s.runner().runLine(R"({"do":"wait","seconds":3})", error)) << error;
        auto texts = s.drawn(engine::DrawItem::Kind::Text);
        auto pictures = s.drawn(engine::DrawItem::Kind::Picture);
        // Empty strings are never among the drawn texts, so an empty mark would fail here too.
        EXPECT_TRUE(texts.count(adverts.mark[l.code])) << "the mark";
        EXPECT_FALSE(texts.count("Advertisement"));
        // Both edges' banners, each a different advert with its line.
        int shown = 0;
        for (auto& a : adverts.adverts)
            if (pictures.count(a.banner)) {
                ++shown;
                EXPECT_TRUE(texts.count(a.line[l.code])) << a.name;
            }
        // Counts different adverts, not banners: the same one at both edges would be a single
        // entry among the pictures and give 1.
        EXPECT_EQ(shown, 2);
    }
}

}  // namespace
