#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// The line-breaking classes of the Unicode line-breaking algorithm (UAX #14).
enum class LineBreakClass : std::uint8_t {
    BK,
    CR,
    LF,
    CM,
    NL,
    SG,
    WJ,
    ZW,
    GL,
    SP,
    ZWJ,
    B2,
    BA,
    BB,
    HY,
    CB,
    CL,
    CP,
    EX,
    IN,
    NS,
    OP,
    QU,
    IS,
    NU,
    PO,
    PR,
    SY,
    AI,
    AL,
    CJ,
    EB,
    EM,
    H2,
    H3,
    HL,
    ID,
    JL,
    JV,
    JT,
    RI,
    SA,
    XX
};

// The class the character database gives a code point (XX where it gives none).
LineBreakClass lineBreakClass(char32_t c);
// Full, wide or half width in East Asian typography.
bool isEastAsianWide(char32_t c);

// What may happen before each character: the break before the first is never allowed.
enum class Break : std::uint8_t { Prohibited, Allowed, Mandatory };

struct BreakRules {
    // Japanese and Chinese kinsoku: small kana and the prolonged sound mark never start a line
    // (CJ taken as NS, the algorithm's default). Off lets them start one, as loose setting does.
    bool strictKinsoku = true;
    // Korean is broken between words, as Korean is set, not between any two syllables.
    bool keepHangulWords = true;
};

// The break before each code point of `text` (one entry per code point).
std::vector<Break> lineBreaks(std::u32string_view text, const BreakRules& rules = {});

// UTF-8 to code points; a broken sequence becomes U+FFFD, one per bad byte.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine::text
