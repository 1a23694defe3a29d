/*
 * Decides where text may wrap, by the rules of UAX #14, and converts between UTF-8 and code
 * points. lineBreaks looks up the class of each code point, lets resolve settle the classes that
 * depend on BreakRules, folds combining marks into their base, and then judges each gap between
 * neighbours with one ordered chain of rules. Its result is indexed by code point, not by byte, so
 * UTF-8 has to pass through decodeUtf8 first, and pieces cut at those indices go back through
 * encodeUtf8.
 */
#include "engine/text/line_break.hpp"

#include <algorithm>

#include "engine/text/text_tables.hpp"

namespace engine::text {

namespace {

using C = LineBreakClass;

// Binary search for the range holding c. upper_bound gives the first range that starts after c, so
// only the one before it can contain c; this relies on the table being sorted and disjoint. With
// ranges 41-5A and 61-7A (hex), 5B lands on the second, steps back to the first, lies past its end
// and yields null. An empty table yields null too.
template <typename Range>
const Range* find(std::span<const Range> table, char32_t c) {
    const Range* begin = table.data();
    const Range* end = table.data() + table.size();
    auto it =
        std::upper_bound(begin, end, c, [](char32_t v, const Range& r) { return v < r.first; });
    if (it == begin) return nullptr;
    --it;
    return c <= it->last ? &*it : nullptr;
}

// LB1: the classes the algorithm leaves to the implementation, resolved.
C resolve(C c, const BreakRules& rules) {
    switch (c) {
        case C::AI:
        case C::SG:
        case C::XX:
        case C::SA:
            return C::AL;
        case C::CJ:
            // NS may not start a line (LB21), while ID may, so this choice alone decides whether a
            // small kana can be wrapped to the next line.
            return rules.strictKinsoku ? C::NS : C::ID;
        case C::H2:
        case C::H3:
        case C::JL:
        case C::JV:
        case C::JT:
            // As AL, neighbouring syllables fall under LB28 and stay together. Left as H2 and H3,
            // a pair such as H2 H3 matches no rule below and keeps the default of Allowed.
            return rules.keepHangulWords ? C::AL : c;
        default:
            return c;
    }
}

bool in(C c, std::initializer_list<C> set) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Pictographs not yet assigned, which may become emoji that take a skin tone.
bool unassignedPictograph(char32_t c) {
    if (!((c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x1FC00 && c <= 0x1FFFD))) return false;
    const auto& t = tables::get();
    // A code point in these blocks that the class table does not list counts as unassigned, as
    // does one the pictograph table names.
    return !find(t.lineBreak, c) || find(t.unassignedPictographs, c);
}

}  // namespace

LineBreakClass lineBreakClass(char32_t c) {
    // The table is asked first, so the block defaults below apply only to code points it leaves
    // out.
    if (const auto* r = find(tables::get().lineBreak, c)) return r->cls;
    // The database's defaults for unassigned code points it does not list.
    if ((c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD) ||
        (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x1FC00 && c <= 0x1FFFD))
        return C::ID;
    return C::XX;
}

bool isEastAsianWide(char32_t c) {
    return find(tables::get().eastAsianWide, c) != nullptr;
}

// The rules form a single else-if chain in the algorithm's order and the first match decides, so
// moving a branch changes results. For "a b" the gap before the space is Prohibited (LB7) and the
// one before "b" Allowed (LB18). Two class arrays are kept: raw for rules about the character
// itself, such as line ends and ZWJ, and cls for rules that see a base and its marks as one.
std::vector<Break> lineBreaks(std::u32string_view text, const BreakRules& rules) {
    const std::size_t n = text.size();
    std::vector<Break> out(n, Break::Prohibited);
    if (n == 0) return out;
    std::vector<C> raw(n), cls(n);
    for (std::size_t i = 0; i < n; ++i)
        raw[i] = resolve(lineBreakClass(text[i]), rules);
    // LB9 and LB10: a combining mark takes its base's class; one with no base is a letter.
    std::vector<bool> attached(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        cls[i] = raw[i];
        if (raw[i] != C::CM && raw[i] != C::ZWJ) continue;
        if (i > 0 && !in(raw[i - 1], {C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW})) {
            // cls[i - 1] is already settled, so several marks in a row all inherit the class of
            // the same base. A letter with two marks gives AL, AL, AL, with the last two attached.
            cls[i] = cls[i - 1];
            attached[i] = true;
        } else {
            cls[i] = C::AL;
        }
    }
    auto wide = [&](std::size_t i) { return isEastAsianWide(text[i]); };
    // Regional indicators in a row from the start of their run, for LB30a.
    std::size_t riRun = 0;

    for (std::size_t i = 1; i < n; ++i) {
        const C before = cls[i - 1], after = cls[i];
        // Attached marks carry the class RI as well, but must not count as indicators, or a mark
        // inside a flag would shift the pairing. For four indicators the count before each gap is
        // 1, 2, 3: odd forbids the break, even allows it, which leaves two pairs.
        if (cls[i - 1] != C::RI)
            riRun = 0;
        else if (!attached[i - 1])
            ++riRun;
        // The last class before a run of spaces ending at i - 1.
        std::size_t k = i - 1;
        // Without spaces k stays at i - 1 and beforeSpaces equals before. If the text opens with
        // spaces, the walk stops at index 0 on SP, which none of the rules that look across spaces
        // match.
        while (k > 0 && cls[k] == C::SP)
            --k;
        const C beforeSpaces = cls[k];
        const bool spaces = before == C::SP;

        // The default for a gap that no rule claims (LB31).
        Break b = Break::Allowed;
        // LB4, LB5
        if (raw[i - 1] == C::BK || raw[i - 1] == C::LF || raw[i - 1] == C::NL ||
            (raw[i - 1] == C::CR && raw[i] != C::LF))
            b = Break::Mandatory;
        else if (raw[i - 1] == C::CR && raw[i] == C::LF)
            b = Break::Prohibited;
        // LB6, LB7
        else if (in(raw[i], {C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW}))
            b = Break::Prohibited;
        // LB8: after a zero-width space and any spaces that follow it.
        else if (beforeSpaces == C::ZW && (spaces || before == C::ZW))
            b = Break::Allowed;
        // LB8a
        else if (raw[i - 1] == C::ZWJ)
            b = Break::Prohibited;
        // LB9
        else if (attached[i])
            b = Break::Prohibited;
        // LB11
        else if (after == C::WJ || before == C::WJ)
            b = Break::Prohibited;
        // LB12, LB12a
        else if (before == C::GL)
            b = Break::Prohibited;
        else if (after == C::GL && !in(before, {C::SP, C::BA, C::HY}))
            b = Break::Prohibited;
        // LB13
        else if (in(after, {C::CL, C::CP, C::EX, C::IS, C::SY}))
            b = Break::Prohibited;
        // LB14-LB17: across spaces.
        else if (beforeSpaces == C::OP)
            b = Break::Prohibited;
        else if (beforeSpaces == C::QU && after == C::OP)
            b = Break::Prohibited;
        else if ((beforeSpaces == C::CL || beforeSpaces == C::CP) && after == C::NS)
            b = Break::Prohibited;
        else if (beforeSpaces == C::B2 && after == C::B2)
            b = Break::Prohibited;
        // LB18
        else if (spaces)
            b = Break::Allowed;
        // LB19
        else if (after == C::QU || before == C::QU)
            b = Break::Prohibited;
        // LB20
        else if (after == C::CB || before == C::CB)
            b = Break::Allowed;
        // LB21, LB21a, LB21b
        else if (in(after, {C::BA, C::HY, C::NS}) || before == C::BB)
            b = Break::Prohibited;
        else if (i >= 2 && cls[i - 2] == C::HL && in(before, {C::HY, C::BA}))
            b = Break::Prohibited;
        else if (before == C::SY && after == C::HL)
            b = Break::Prohibited;
        // LB22
        else if (after == C::IN)
            b = Break::Prohibited;
        // LB23, LB23a, LB24
        else if ((in(before, {C::AL, C::HL}) && after == C::NU) ||
                 (before == C::NU && in(after, {C::AL, C::HL})))
            b = Break::Prohibited;
        else if ((before == C::PR && in(after, {C::ID, C::EB, C::EM})) ||
                 (in(before, {C::ID, C::EB, C::EM}) && after == C::PO))
            b = Break::Prohibited;
        else if ((in(before, {C::PR, C::PO}) && in(after, {C::AL, C::HL})) ||
                 (in(before, {C::AL, C::HL}) && in(after, {C::PR, C::PO})))
            b = Break::Prohibited;
        else {
            // LB25, as the regular expression for numbers:
            // (PR | PO) × (OP | HY)? NU;  (OP | HY) × NU;  NU (NU | SY | IS)* × (NU | SY | IS);
            // NU (NU | SY | IS)* (CL | CP)? × (PR | PO)
            bool number = false;
            // The opening bracket or hyphen is held to the prefix only if a digit follows it,
            // hence the look one class ahead and the bound on i + 1. "$(5" stays whole at "$",
            // while "$(a" is not matched here.
            if (in(before, {C::PR, C::PO}) &&
                (after == C::NU || (in(after, {C::OP, C::HY}) && i + 1 < n && cls[i + 1] == C::NU)))
                number = true;
            else if (in(before, {C::OP, C::HY}) && after == C::NU)
                number = true;
            else {
                // Walks back from the gap to see whether a number leads up to it: over one closing
                // bracket if a prefix or postfix class follows, then over any SY and IS. In
                // "1,234" the gap after the comma steps from the comma to "1", finds NU and is
                // Prohibited. In "12)%" the gap before "%" steps over the bracket to "2".
                std::size_t j = i - 1;
                if (in(after, {C::PR, C::PO}) && in(cls[j], {C::CL, C::CP}) && j > 0) --j;
                while (j > 0 && in(cls[j], {C::SY, C::IS}))
                    --j;
                bool startsWithNumber = cls[j] == C::NU;
                if (startsWithNumber) {
                    if (in(after, {C::NU, C::SY, C::IS}) && in(before, {C::NU, C::SY, C::IS}))
                        number = true;
                    else if (in(after, {C::CL, C::CP}) && in(before, {C::NU, C::SY, C::IS}))
                        number = true;
                    else if (in(after, {C::PR, C::PO}))
                        number = true;
                }
            }
            if (number) b = Break::Prohibited;
            // LB26, LB27
            else if ((before == C::JL && in(after, {C::JL, C::JV, C::H2, C::H3})) ||
                     (in(before, {C::JV, C::H2}) && in(after, {C::JV, C::JT})) ||
                     (in(before, {C::JT, C::H3}) && after == C::JT))
                b = Break::Prohibited;
            else if ((in(before, {C::JL, C::JV, C::JT, C::H2, C::H3}) && after == C::PO) ||
                     (before == C::PR && in(after, {C::JL, C::JV, C::JT, C::H2, C::H3})))
                b = Break::Prohibited;
            // LB28, LB29
            else if (in(before, {C::AL, C::HL}) && in(after, {C::AL, C::HL}))
                b = Break::Prohibited;
            else if (before == C::IS && in(after, {C::AL, C::HL}))
                b = Break::Prohibited;
            // LB30
            else if (in(before, {C::AL, C::HL, C::NU}) && after == C::OP && !wide(i))
                b = Break::Prohibited;
            else if (before == C::CP && !wide(i - 1) && in(after, {C::AL, C::HL, C::NU}))
                b = Break::Prohibited;
            // LB30a: regional indicators pair up.
            else if (before == C::RI && after == C::RI && riRun % 2 == 1)
                b = Break::Prohibited;
            // LB30b
            else if (after == C::EM) {
                // A mark shares its base's class but not its code point, so the pictograph test
                // has to go back to the base character itself.
                std::size_t base = i - 1;
                while (base > 0 && attached[base])
                    --base;
                if (before == C::EB || unassignedPictograph(text[base])) b = Break::Prohibited;
            }
        }
        out[i] = b;
    }
    return out;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The sequence length from the lead byte's high bits: 110 gives 2, 1110 gives 3, 11110
        // gives 4. Zero marks a byte that cannot lead, such as a continuation byte.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t v = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        // Checked before the loop reads further bytes, so a sequence cut off by the end of the
        // input is rejected without reading past it.
        bool ok = n > 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t >> 6) != 2) ok = false;
            v = (v << 6) | (t & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next valid lead. E3 81
            // 41 gives two U+FFFD and then "A", rather than losing the letter.
            ++i;
            continue;
        }
        out.push_back(v);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace engine::text
