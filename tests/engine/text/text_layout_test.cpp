#include "engine/text/text_layout.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine::text;

// Every character one unit wide at size 1: widths read as character counts.
float units(std::u32string_view s, int size, bool) {
    return static_cast<float>(s.size()) * static_cast<float>(size);
}

std::vector<std::string> lines(std::string_view text, float width) {
    return breakLines(text, width, 1, false, units).lines;
}

TEST(TextLayout, BreaksParagraphsAsLateAsTheWidthAllows) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"words fill the line; the space at a break is dropped",
         "aa bb cc dd",
         5,
         {"aa bb", "cc dd"}},
        {"spaces at the end of a line do not count", "aaaa bbbb", 4, {"aaaa", "bbbb"}},
        {"paragraphs and empty lines kept", "aa\n\nbb", 10, {"aa", "", "bb"}},
        {"a word wider than the box is cut", "abcdefg hi", 3, {"abc", "def", "g", "hi"}},
        {"the full stop stays on its line's end", "ああああ。い", 4, {"あああ", "あ。い"}},
        {"no width: one line per paragraph", "aa bb\ncc", 0, {"aa bb", "cc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.text, c.width), c.lines) << c.what;
}

TEST(TextLayout, ShrinksToItsFloorThenWraps) {
    const Measure m = units;
    // Fits as it is.
    EXPECT_EQ(layoutText("abc", TextBox{200, 100, 40, false}, m).fontSize, 40);
    // One line when a smaller size lets it: 6 characters in 240 wide at 40 each.
    TextLayout shrunk = layoutText("abcdef", TextBox{240, 60, 48, false}, m);
    EXPECT_EQ(shrunk.fontSize, 40);
    EXPECT_EQ(shrunk.lines.size(), 1u);
    // Body text never below 36: it wraps there instead, and says when even that fails.
    TextLayout floor = layoutText("abcdef abcdef", TextBox{250, 80, 40, false}, m);
    EXPECT_EQ(floor.fontSize, 36);
    EXPECT_EQ(floor.lines, (std::vector<std::string>{"abcdef", "abcdef"}));
    EXPECT_FALSE(floor.fits);
    // 12 CSS pixels on a 360 pixel wide phone; a caption the data sets smaller keeps its size.
    EXPECT_EQ(shrinkFloor(48), 36);
    EXPECT_EQ(shrinkFloor(34), 34);
}

TEST(TextLayout, NoJapaneseOrChineseParagraphEndsOnALoneCharacterWhereTheBoxAllowsBetter) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one character and its full stop are joined by one more",
         "あいうえおかきくけこさ。",
         11,
         {"あいうえおかきくけ", "こさ。"}},
        {"a lone ideograph, no punctuation", "雨雨雨雨雨雨雪", 6, {"雨雨雨雨雨", "雨雪"}},
        {"each paragraph on its own",
         "ああああ。い\nあいうえおかきくけこさ。",
         11,
         {"ああああ。い", "あいうえおかきくけ", "こさ。"}},
        {"not when it would take another line", "ああえ", 2, {"ああ", "え"}},
        {"Latin words are left as they fall", "aaaa b", 4, {"aaaa", "b"}},
        {"Korean too, set in words", "가나다라 마", 4, {"가나다라", "마"}},
        {"a last line of two is left alone", "ああああいう", 4, {"ああああ", "いう"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.text, c.width), c.lines) << c.what;
}

TEST(TextLayout, FontWidthsAreNotoSansCjks) {
    // A kana is a full em, a Latin letter about 0.6, Hangul 0.92; the Chinese face sets curly
    // quotes a full em.
    EXPECT_FLOAT_EQ(advance(U'あ', false, FaceGroup::Japanese), 1.f);
    EXPECT_NEAR(advance(U'a', false, FaceGroup::Japanese), 0.55f, 0.1f);
    EXPECT_NEAR(advance(U'한', false, FaceGroup::Korean), 0.92f, 0.01f);
    EXPECT_LT(advance(U'\u201C', false, FaceGroup::Japanese), 0.6f);
    EXPECT_FLOAT_EQ(advance(U'\u201C', false, FaceGroup::Chinese), 1.f);
    EXPECT_GT(advance(U"Menu", true, FaceGroup::Japanese),
              advance(U"Menu", false, FaceGroup::Japanese));
}

}  // namespace
