// Window texts are broken into lines before they reach the scene; a bad break would cut words,
// lose characters or overflow the window.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/scenegen/text_wrap.hpp"

namespace {

// Empty lines inside the text are kept, but a line break at the very end adds no empty line after
// it.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The same estimate the wrapping uses: 0.6 em per Latin letter, one per CJK character.
double ems(const std::string& line) {
    double e = 0;
    // Goes by the bytes of UTF-8: below 0x80 is a letter of its own, 0xE0 to 0xEF starts a
    // three-byte character, and the bytes that continue it add nothing. "町A" is four bytes and
    // measures 1.6.
    for (std::size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80)
            e += 0.6;
        else if ((c >> 4) == 14)
            e += 1.0;
    }
    return e;
}

std::string without(const std::string& s, char drop) {
    std::string out;
    for (char c : s)
        if (c != drop) out += c;
    return out;
}

TEST(TextWrap, LinesFitAndLoseNothing) {
    struct Case {
        const char* what;
        std::string text;
        bool cjk;
    };
    const Case cases[] = {
        {"english", "You dozed off in the warm water of Tsuru-no-yu, the old bathhouse.", false},
        {"japanese", "町の古い銭湯「鶴の湯」。温かいお湯でうとうとしているうちに閉店時間を過ぎた。",
         true},
        {"korean", "동네의오래된목욕탕츠루노유따뜻한물에서깜빡잠이든사이영업이끝나버렸다", true},
    };
    // 400 / 36 is about 11.1 em, room for 18 Latin letters or 11 CJK characters. The 1e-9 below
    // allows for rounding when many 0.6 are added up.
    const double width = 400;
    const int size = 36;
    for (auto& c : cases) {
        std::string wrapped = scenegen::wrapText(c.text, width, size);
        auto ls = lines(wrapped);
        EXPECT_GT(ls.size(), 1u) << c.what;
        for (auto& l : ls)
            EXPECT_LE(ems(l), width / size + 1e-9) << c.what << ": " << l;
        if (c.cjk) {
            // Here a break is put between characters and replaces nothing, so taking the breaks
            // out must restore the text.
            EXPECT_EQ(without(wrapped, '\n'), c.text) << c.what;
        } else {
            // Here a break stands in place of a space, so the lines are joined with spaces again.
            std::string joined;
            for (auto& l : ls)
                joined += (joined.empty() ? "" : " ") + l;
            EXPECT_EQ(joined, c.text) << c.what;
        }
    }
}

TEST(TextWrap, KeepsOwnBreaksAndShortText) {
    EXPECT_EQ(scenegen::wrapText("Short.\n\nNext.", 800, 36), "Short.\n\nNext.");
    EXPECT_EQ(scenegen::wrapText("", 800, 36), "");
    // With no width to fit into, the text comes back unchanged.
    EXPECT_EQ(scenegen::wrapText("anything", 0, 36), "anything");
}

}  // namespace
