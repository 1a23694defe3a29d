// Every text of every shipped scene, in each language the game speaks, set as the backends set
// it: through the engine's layout in the text's own box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/runner.hpp"
#include "engine/text/line_break.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/world/widgets.hpp"
#include "game/frontend/country_list.hpp"
#include "game/register.hpp"

namespace {

using engine::text::decodeUtf8;

struct Shown {
    std::string scene, object, text;
    engine::text::TextBox box;
    engine::text::TextLayout layout;
};

// Each Text of the scene as the player's language shows it (inactive windows included).
std::vector<Shown> textsOf(const std::string& scene, const std::string& language) {
    engine::Registry registry;
    game::registerGame(registry);
    engine::RunnerOptions options;
    options.assetsDir = RE_ASSETS_DIR;
    options.scene = scene;
    engine::HeadlessRunner runner(registry, options, [](const std::string&) {});
    runner.platform().system().language = language;
    std::vector<Shown> out;
    if (!runner.start()) {
        ADD_FAILURE() << "the game did not start with " << scene;
        return out;
    }
    runner.frames(2);
    engine::Engine& e = runner.engine();
    const auto measure = engine::text::fontMeasure(engine::text::faceGroupFor(e.system().language));
    for (const auto& o : e.objects()) {
        if (!o->alive()) continue;
        auto* t = o->getComponent<engine::Text>();
        if (!t) continue;
        const engine::RectF r = e.canvasRect(*o);
        Shown s{scene, o->name(), t->text, {r.w, r.h, t->fontSize, t->bold}, {}};
        s.layout = engine::text::layoutText(s.text, s.box, measure);
        out.push_back(std::move(s));
    }
    return out;
}

engine::text::Measure measure(const std::string& language) {
    return engine::text::fontMeasure(engine::text::faceGroupFor(language));
}

const char* const kScenes[] = {"gdpr", "title", "room1", "ending1", "ending2"};
const char* const kLanguages[] = {"English", "Japanese", "Korean", "ChineseTraditional"};

// Characters no line may start with, and those no line may end with, in Japanese and Chinese
// setting (and their Latin kin).
const std::u32string kNoStart =
    U"。、，．・：；？！」』）】〕〉》〙〗ゝゞ々ーッャュョァィゥェォヵヶっゃゅょぁぃぅぇぉゎ…‥,.!?:"
    U";)]}";
const std::u32string kNoEnd = U"「『（【〔〈《〘〖([{";

std::string where(const Shown& s) {
    return s.scene + "/" + s.object + " \"" + s.text.substr(0, 40) + "\"";
}

class EveryText : public ::testing::TestWithParam<const char*> {};

// With RE_TEXT_LAYOUTS set, every text's box and lines go to that file (one JSON object a
// line), for the browser test to lay the same texts out in the browser build and compare.
void report(const std::string& language, const Shown& s) {
    const char* path = std::getenv("RE_TEXT_LAYOUTS");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::app);
    out << nlohmann::json{{"language", language},
                          {"scene", s.scene},
                          {"object", s.object},
                          {"text", s.text},
                          {"width", s.box.width},
                          {"height", s.box.height},
                          {"fontSize", s.box.fontSize},
                          {"bold", s.box.bold},
                          {"layout", {{"fontSize", s.layout.fontSize}, {"lines", s.layout.lines}}}}
               .dump()
        << "\n";
}

TEST_P(EveryText, IsSetAsATypesetterWould) {
    const std::string language = GetParam();
    int texts = 0;
    for (const char* scene : kScenes) {
        for (const Shown& s : textsOf(scene, language)) {
            if (s.text.empty()) continue;
            ++texts;
            report(language, s);
            const auto& lines = s.layout.lines;
            // Readable on the smallest phone: 36 canvas pixels or more, 12 CSS pixels there.
            EXPECT_GE(s.box.fontSize, 36) << where(s);
            EXPECT_GE(s.layout.fontSize, engine::text::shrinkFloor(s.box.fontSize)) << where(s);
            EXPECT_TRUE(s.layout.fits)
                << where(s) << ": " << lines.size() << " lines at " << s.layout.fontSize
                << " px in " << s.box.width << "x" << s.box.height;
            for (const std::string& line : lines) {
                const std::u32string l = decodeUtf8(line);
                if (l.empty()) continue;
                EXPECT_EQ(kNoStart.find(l.front()), std::u32string::npos)
                    << where(s) << " has a line starting \"" << line << "\"";
                EXPECT_EQ(kNoEnd.find(l.back()), std::u32string::npos)
                    << where(s) << " has a line ending \"" << line << "\"";
            }
            // Japanese and Chinese: no paragraph ends on a lone character (with its
            // punctuation) under a line that could spare one (a sign two characters wide
            // may set a word of three as two and one).
            if ((language == "Japanese" || language == "ChineseTraditional") && s.box.width > 0) {
                std::size_t from = 0;
                const std::string& all = s.text;
                while (from <= all.size()) {
                    std::size_t nl = all.find('\n', from);
                    const std::string p =
                        all.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
                    const auto set = engine::text::breakLines(p, s.box.width, s.layout.fontSize,
                                                              s.box.bold, measure(language))
                                         .lines;
                    auto letters = [](const std::string& line) {
                        std::size_t n = 0;
                        for (char32_t c : decodeUtf8(line))
                            if (kNoStart.find(c) == std::u32string::npos && c != U' ') ++n;
                        return n;
                    };
                    if (set.size() >= 2 && letters(set[set.size() - 2]) >= 3) {
                        EXPECT_GE(letters(set.back()), 2u)
                            << where(s) << " ends a paragraph on \"" << set.back() << "\"";
                    }
                    if (nl == std::string::npos) break;
                    from = nl + 1;
                }
            }
            // Korean and English break between words only: each line's end meets a space of the
            // text (or a hyphen or dash it keeps).
            if (language == "Korean" || language == "English") {
                const std::u32string all = decodeUtf8(s.text);
                std::size_t at = 0;
                for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                    const std::u32string l = decodeUtf8(lines[i]);
                    at = all.find(l, at);
                    ASSERT_NE(at, std::u32string::npos) << where(s);
                    at += l.size();
                    const bool between =
                        at >= all.size() || all[at] == U' ' || all[at] == U'\n' ||
                        (!l.empty() && (l.back() == U'-' || l.back() == U'\u2014'));
                    EXPECT_TRUE(between)
                        << where(s) << " splits a word after \"" << lines[i] << "\"";
                }
            }
        }
    }
    EXPECT_GT(texts, 20);
}

// The country names come from code, not from the scene: the longest must still fit the name
// under the flag and the drop-down's caption, shrunk no further than a text may be.
TEST(CountryNames, FitUnderTheFlagAndInTheDropDown) {
    const char* const names[] = {
#define RE_COUNTRY_NAME(code, name) name,
        RE_COUNTRY_LIST(RE_COUNTRY_NAME)
#undef RE_COUNTRY_NAME
    };
    const auto shown = textsOf("gdpr", "English");
    const auto measure = engine::text::fontMeasure(engine::text::FaceGroup::Japanese);
    int boxes = 0;
    for (const Shown& s : shown) {
        if (s.object != "CountryName" && s.object != "KUNI") continue;
        ++boxes;
        for (const char* name : names) {
            const auto l = engine::text::layoutText(name, s.box, measure);
            EXPECT_TRUE(l.fits) << s.object << ": \"" << name << "\" at " << l.fontSize;
            EXPECT_GE(l.fontSize, 36) << s.object << ": " << name;
        }
    }
    EXPECT_EQ(boxes, 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryText, ::testing::ValuesIn(kLanguages));

}  // namespace
