/*
 * Checks lineBreaks in two ways: against the Unicode test file, read line by line into a text and
 * its expected breaks, and against a small table of Japanese, Korean and English texts. In both,
 * the result at index i speaks of the place before code point i, and whatever is not Prohibited
 * counts as a break. Index 0 is left out, since no line can break before the text begins.
 */
#include "engine/text/line_break.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::text::Break;
using engine::text::BreakRules;
using engine::text::lineBreaks;

// The character database's own conformance cases: every one of them, with the algorithm's
// defaults (Hangul by syllable, as the tests expect).
TEST(LineBreak, PassesTheUnicodeConformanceTests) {
    std::ifstream in(RE_UNICODE_DIR "/auxiliary/LineBreakTest.txt");
    if (!in) GTEST_SKIP() << "no LineBreakTest.txt (unicode-data)";
    BreakRules rules;
    rules.keepHangulWords = false;
    int cases = 0, failed = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::u32string text;
        std::vector<bool> expected;  // break allowed before each code point
        std::string w;
        bool pendingBreak = false;
        while (words >> w) {
            // The two markers are compared as UTF-8 bytes: the division sign allows a break at
            // this place, the multiplication sign forbids it.
            if (w == "\xC3\xB7") {
                pendingBreak = true;
            } else if (w == "\xC3\x97") {
                pendingBreak = false;
            } else {
                text.push_back(static_cast<char32_t>(std::stoul(w, nullptr, 16)));
                // The marker before the first code point is dropped, so expected[i - 1] belongs to
                // text[i]. For "× 0061 ÷ 0062 ÷" the text has two entries and expected is {true};
                // the last marker has no code point after it and is not used.
                if (!expected.empty() || text.size() > 1) expected.push_back(pendingBreak);
            }
        }
        ++cases;
        auto got = lineBreaks(text, rules);
        bool ok = true;
        for (std::size_t i = 1; i < text.size(); ++i)
            if ((got[i] != Break::Prohibited) != expected[i - 1]) ok = false;
        // Every failing case is counted, but only the first 10 are printed in full.
        if (!ok && ++failed <= 10) ADD_FAILURE() << "case: " << line;
    }
    // Without a lower bound, a file that is empty or cut short would pass with nothing tested.
    EXPECT_GT(cases, 7000);
    EXPECT_EQ(failed, 0) << "of " << cases;
}

// Returns the indexes of the code points that may start a new line. "boiler-room key" gives 7 (the
// r after the hyphen) and 12 (the k after the space).
std::vector<std::size_t> allowed(const std::u32string& s, BreakRules rules = {}) {
    auto b = lineBreaks(s, rules);
    std::vector<std::size_t> out;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (b[i] != Break::Prohibited) out.push_back(i);
    return out;
}

// What the game's texts rely on beyond the defaults' tests.
TEST(LineBreak, KeepsKinsokuAndKoreanWords) {
    struct Case {
        const char* what;
        std::u32string text;
        BreakRules rules;
        std::vector<std::size_t> breaks;
    };
    BreakRules loose;
    loose.strictKinsoku = false;
    const Case cases[] = {
        {"small tsu and the long mark never start a line", U"タップー", {}, {2}},
        {"loose setting lets them start a line", U"タップ", loose, {1, 2}},
        {"full stop and closing bracket never start a line", U"「鍵」。次", {}, {4}},
        {"opening bracket never ends one", U"は「鍵", {}, {1}},
        {"Korean breaks only at spaces", U"현관문은 잠겨 있다.", {}, {5, 8}},
        {"English at spaces and after hyphens", U"boiler-room key", {}, {7, 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(allowed(c.text, c.rules), c.breaks) << c.what;
}

}  // namespace
