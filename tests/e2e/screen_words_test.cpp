// Every word a player reads on the screens around the room comes in the player's language: the
// game's name over the title, the maker's name on the splash, and the house advertisements'
// lines and mark. Played through the shipped scenes with the system's language set as the
// device would report it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_script.hpp"
#include "engine/ads/house_adverts.hpp"
#include "engine/backends/headless/runner.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/register.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Pairs a reported language with the code whose texts and pictures must appear. Russian stands for
// a language the game has no texts for and expects English, so five entries give four distinct
// codes, the number the tests below count.
struct Language {
    const char* name;  // as the system reports it
    const char* code;  // the texts' and pictures' code
};
const Language kLanguages[] = {{"English", "en"},
                               {"Japanese", "ja"},
                               {"Korean", "ko"},
                               {"ChineseTraditional", "zh"},
                               {"Russian", "en"}};

// One headless game in one language, started by the constructor. A test checks started(), lets
// time pass through runner(), then inspects components or what the last frame drew.
class Screens {
  public:
    Screens(const std::string& scene, const std::string& language) {
        game::registerGame(m_registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        options.scene = scene;
        m_runner = std::make_unique<engine::HeadlessRunner>(m_registry, options,
                                                            [](const std::string&) {});
        engine::ads::addScriptActions(*m_runner);
        // Set before start(), so the first scene already comes up in this language.
        m_runner->platform().system().language = language;
        // Kept for the test to check, because a fatal gtest assertion cannot be used in a
        // constructor.
        m_started = m_runner->start();
    }
    bool started() const { return m_started; }
    engine::HeadlessRunner& runner() { return *m_runner; }
    engine::Engine& engine() { return m_runner->engine(); }
    template <class C>
    C* component(const char* object) {
        // Gives null both for a missing object and for one without the component, so tests check
        // the pointer before using it.
        auto* o = engine().findAnyObject(object);
        return o ? o->getComponent<C>() : nullptr;
    }
    // The texts and pictures of the last frame's screen-space items (the advertisements).
    std::set<std::string> drawn(engine::DrawItem::Kind kind) const {
        std::set<std::string> out;
        for (auto& item : m_runner->lastFrame().items) {
            if (!item.screenSpace || item.kind != kind) continue;
            // Text items are read through their text and the others through their path. The
            // pointer may be null, and empty strings are left out, so an empty expected text can
            // never be found in the result.
            const std::string* s = kind == engine::DrawItem::Kind::Text ? item.text : item.path;
            if (s && !s->empty()) out.insert(*s);
        }
        return out;
    }

  private:
    // Declared before the runner that is made from it, so it is destroyed after it.
    engine::Registry m_registry;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    bool m_started = false;
};

// A missing file leaves the text empty, which json::parse() rejects with an exception, so the
// calling test fails instead of going on without settings.
json shippedSettings() {
    std::ifstream in(fs::path(RE_ASSETS_DIR) / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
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
        // For example, ChineseTraditional must show pictures/title_name_zh.png, and Russian the
        // same picture as English.
        EXPECT_EQ(image->picture->path, std::string("pictures/title_name_") + l.code + ".png");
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
        // The code is part of the entry, so English and Russian fall together only if both write
        // the same name; a different name for Russian would make five entries.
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
    // The codes are listed here instead of taken from kLanguages, where en stands twice.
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
        // Three seconds of play, so that the banners have come up by the last frame, the only one
        // drawn() looks at.
        ASSERT_TRUE(s.runner().runLine(R"({"do":"wait","seconds":3})", error)) << error;
        auto texts = s.drawn(engine::DrawItem::Kind::Text);
        auto pictures = s.drawn(engine::DrawItem::Kind::Picture);
        EXPECT_TRUE(texts.count(adverts.mark[l.code])) << "the mark";
        EXPECT_FALSE(texts.count("Advertisement"));
        // Both edges' banners, each a different advert with its line.
        int shown = 0;
        // An advert counts as shown when its banner picture was drawn, and then its line must be
        // drawn too. The pictures are a set, so the same advert on both edges would count once and
        // miss the 2 expected below.
        for (auto& a : adverts.adverts)
            if (pictures.count(a.banner)) {
                ++shown;
                EXPECT_TRUE(texts.count(a.line[l.code])) << a.name;
            }
        EXPECT_EQ(shown, 2);
    }
}

// Every Japanese, Korean and Chinese string the game ships: the room's text tables, the
// settings' advert lines and the scenes' own translations.
std::vector<std::pair<std::string, std::string>> translations(const std::string& code) {
    // The spelling used inside the scenes' field names, matched with case: korean is lower case
    // there. Only these three codes may be passed, since at() throws for another.
    static const std::map<std::string, std::string> sceneField = {
        {"ja", "Japanese"}, {"ko", "korean"}, {"zh", "Chinese"}};
    std::vector<std::pair<std::string, std::string>> out;
    // A lambda cannot name itself, so it is handed itself as self. The return type must be written
    // out, because the recursive calls come before it could be deduced.
    auto walk = [&](auto& self, const json& j, const std::string& where) -> void {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                // A key belongs to the language when it is the code itself, as in the text tables,
                // or when it contains the language's name and ends in Text, as koreanText would.
                const bool mine = k == code || (k.find(sceneField.at(code)) != std::string::npos &&
                                                k.ends_with("Text"));
                // A matching key that holds no string is searched like any other, so nested texts
                // are still found.
                if (mine && it->is_string())
                    out.push_back({where + "/" + k, it->get<std::string>()});
                else
                    self(self, *it, where + "/" + k);
            }
        } else if (j.is_array()) {
            for (auto& e : j)
                self(self, e, where);
        }
    };
    // Only files directly in the two folders are added; directory_iterator does not enter
    // subfolders.
    std::vector<fs::path> files = {fs::path(RE_ASSETS_DIR) / "settings.json"};
    for (const char* dir : {"rooms", "scenes"})
        for (auto& f : fs::directory_iterator(fs::path(RE_ASSETS_DIR) / dir))
            if (f.path().extension() == ".json") files.push_back(f.path());
    for (auto& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        walk(walk, json::parse(text.str()), f.filename().string());
    }
    return out;
}

// One word for each thing of the game in each language: the keeper, the locks, the rooms and
// the controls, never a second word for the same.
TEST(ScreenWords, EachLanguageCallsEachThingByOneName) {
    struct Term {
        const char* code;
        const char* word;                   // the glossary's word
        std::vector<const char*> notThese;  // other words for the same thing
    };
    // Words are matched as plain substrings in every text of the language. A rejected word must
    // therefore not be part of any wording the game may use; that is why the Korean entry names a
    // whole phrase, 수첩의 주인, and not just its last word.
    const Term glossary[] = {
        {"ja", "番頭さん", {"店主", "主人", "管理人"}},
        {"ja", "ダイヤル錠", {"ダイヤルロック", "暗証番号錠", "数字錠"}},
        {"ja", "銭湯", {"風呂屋", "湯屋"}},
        {"ko", "관리인", {"주인장", "사장님", "관리자", "수첩의 주인"}},
        {"ko", "다이얼 자물쇠", {"번호 자물쇠", "비밀번호 자물쇠", "숫자 자물쇠"}},
        {"zh", "看門人", {"老闆", "店主", "管理員", "主人"}},
        {"zh", "轉盤鎖", {"密碼鎖", "號碼鎖"}},
        {"zh", "澡堂", {"錢湯"}},
        {"zh", "浴場", {"浴池間", "浴室大廳"}},
    };
    for (const Term& t : glossary) {
        int uses = 0;
        for (auto& [where, text] : translations(t.code)) {
            if (text.find(t.word) != std::string::npos) ++uses;
            for (const char* other : t.notThese)
                EXPECT_EQ(text.find(other), std::string::npos)
                    << where << " says " << other << " where the game says " << t.word;
        }
        // Without this, a glossary word that the texts no longer use would pass unnoticed.
        EXPECT_GT(uses, 0) << t.word << " is the game's word";
    }
    // The controls: the instructions quote the buttons' own labels.
    std::ifstream in(fs::path(RE_ASSETS_DIR) / "rooms" / "texts.json");
    std::stringstream text;
    text << in.rdbuf();
    const json texts = json::parse(text.str())["texts"];
    for (const char* code : {"ja", "ko", "zh"})
        for (const char* label : {"hint.spots", "common.look"}) {
            const std::string word = texts[label][code];
            // Korean puts the label in straight single quotes, Japanese and Chinese in corner
            // brackets. Renaming a button therefore means changing the instructions in the same
            // language too.
            const std::string quoted =
                std::string(code) == "ko" ? "'" + word + "'" : "\u300C" + word + "\u300D";
            EXPECT_NE(texts["howto.text"][code].get<std::string>().find(quoted), std::string::npos)
                << code << ": how to play names the button " << quoted;
        }
}

// Japanese and Chinese are set with full-width punctuation: no half-width colon, comma,
// brackets, exclamation or question mark among the characters.
TEST(ScreenWords, JapaneseAndChineseTextsUseFullWidthPunctuation) {
    // Searching byte by byte is exact here: in UTF-8 no byte of a multi-byte character is an ASCII
    // value, so a full-width mark cannot be mistaken for a half-width one.
    for (const char* code : {"ja", "zh"})
        for (auto& [where, text] : translations(code))
            for (char c : std::string(":,()!?;"))
                EXPECT_EQ(text.find(c), std::string::npos)
                    << where << " has a half-width '" << c << "': " << text.substr(0, 60);
}

}  // namespace
