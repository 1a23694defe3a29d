#include "engine/text/line_break.hpp"

#include <algorithm>
#include <optional>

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

namespace {

// A text's classes after LB1, LB9 and LB10: `raw` as the database gives them, resolved; `cls`
// with each combining mark taking its base's class (a letter's where it has no base);
// `attached` where a mark took its base's.
struct Classes {
    std::vector<C> raw, cls;
    std::vector<bool> attached;
};

Classes classify(std::u32string_view text, const BreakRules& rules) {
    const std::size_t n = text.size();
    Classes k{std::vector<C>(n), std::vector<C>(n), std::vector<bool>(n, false)};
    for (std::size_t i = 0; i < n; ++i)
        k.raw[i] = resolve(lineBreakClass(text[i]), rules);
    for (std::size_t i = 0; i < n; ++i) {
        k.cls[i] = k.raw[i];
        if (k.raw[i] != C::CM && k.raw[i] != C::ZWJ) continue;
        if (i > 0 && !in(k.raw[i - 1], {C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW})) {
            k.cls[i] = k.cls[i - 1];
            k.attached[i] = true;
        } else {
            k.cls[i] = C::AL;
        }
    }
    return k;
}

// The place before text[i] as the rules see it.
struct Place {
    std::u32string_view text;
    const Classes& k;
    std::size_t i;
    C before, after;    // the classes of text[i - 1] and text[i]
    C beforeSpaces;     // the last class before a run of spaces ending at i - 1
    bool spaces;        // text[i - 1] is a space
    std::size_t riRun;  // regional indicators in a row up to i - 1, for LB30a
};

// LB4 to LB18: hard breaks, spaces, joiners, glue, and what holds across spaces.
std::optional<Break> spaceRules(const Place& p) {
    const std::vector<C>& raw = p.k.raw;
    const std::size_t i = p.i;
    const C before = p.before, after = p.after, beforeSpaces = p.beforeSpaces;
    // LB4, LB5
    if (raw[i - 1] == C::BK || raw[i - 1] == C::LF || raw[i - 1] == C::NL ||
        (raw[i - 1] == C::CR && raw[i] != C::LF))
        return Break::Mandatory;
    if (raw[i - 1] == C::CR && raw[i] == C::LF) return Break::Prohibited;
    // LB6, LB7
    if (in(raw[i], {C::BK, C::CR, C::LF, C::NL, C::SP, C::ZW})) return Break::Prohibited;
    // LB8: after a zero-width space and any spaces that follow it.
    if (beforeSpaces == C::ZW && (p.spaces || before == C::ZW)) return Break::Allowed;
    // LB8a
    if (raw[i - 1] == C::ZWJ) return Break::Prohibited;
    // LB9
    if (p.k.attached[i]) return Break::Prohibited;
    // LB11
    if (after == C::WJ || before == C::WJ) return Break::Prohibited;
    // LB12, LB12a
    if (before == C::GL) return Break::Prohibited;
    if (after == C::GL && !in(before, {C::SP, C::BA, C::HY})) return Break::Prohibited;
    // LB13
    if (in(after, {C::CL, C::CP, C::EX, C::IS, C::SY})) return Break::Prohibited;
    // LB14-LB17: across spaces.
    if (beforeSpaces == C::OP) return Break::Prohibited;
    if (beforeSpaces == C::QU && after == C::OP) return Break::Prohibited;
    if ((beforeSpaces == C::CL || beforeSpaces == C::CP) && after == C::NS)
        return Break::Prohibited;
    if (beforeSpaces == C::B2 && after == C::B2) return Break::Prohibited;
    // LB18
    if (p.spaces) return Break::Allowed;
    return std::nullopt;
}

// LB19 to LB24: quotes, contingent breaks, hyphens and the like, numbers beside letters and
// prefixes.
std::optional<Break> punctuationRules(const Place& p) {
    const std::vector<C>& cls = p.k.cls;
    const C before = p.before, after = p.after;
    // LB19
    if (after == C::QU || before == C::QU) return Break::Prohibited;
    // LB20
    if (after == C::CB || before == C::CB) return Break::Allowed;
    // LB21, LB21a, LB21b
    if (in(after, {C::BA, C::HY, C::NS}) || before == C::BB) return Break::Prohibited;
    if (p.i >= 2 && cls[p.i - 2] == C::HL && in(before, {C::HY, C::BA})) return Break::Prohibited;
    if (before == C::SY && after == C::HL) return Break::Prohibited;
    // LB22
    if (after == C::IN) return Break::Prohibited;
    // LB23, LB23a, LB24
    if ((in(before, {C::AL, C::HL}) && after == C::NU) ||
        (before == C::NU && in(after, {C::AL, C::HL})))
        return Break::Prohibited;
    if ((before == C::PR && in(after, {C::ID, C::EB, C::EM})) ||
        (in(before, {C::ID, C::EB, C::EM}) && after == C::PO))
        return Break::Prohibited;
    if ((in(before, {C::PR, C::PO}) && in(after, {C::AL, C::HL})) ||
        (in(before, {C::AL, C::HL}) && in(after, {C::PR, C::PO})))
        return Break::Prohibited;
    return std::nullopt;
}

// LB25, as the regular expression for numbers:
// (PR | PO) × (OP | HY)? NU;  (OP | HY) × NU;  NU (NU | SY | IS)* × (NU | SY | IS);
// NU (NU | SY | IS)* (CL | CP)? × (PR | PO)
bool withinNumber(const Place& p) {
    const std::vector<C>& cls = p.k.cls;
    const std::size_t i = p.i, n = cls.size();
    const C before = p.before, after = p.after;
    if (in(before, {C::PR, C::PO}) &&
        (after == C::NU || (in(after, {C::OP, C::HY}) && i + 1 < n && cls[i + 1] == C::NU)))
        return true;
    if (in(before, {C::OP, C::HY}) && after == C::NU) return true;
    std::size_t j = i - 1;
    if (in(after, {C::PR, C::PO}) && in(cls[j], {C::CL, C::CP}) && j > 0) --j;
    while (j > 0 && in(cls[j], {C::SY, C::IS}))
        --j;
    if (cls[j] != C::NU) return false;
    return (in(after, {C::NU, C::SY, C::IS}) && in(before, {C::NU, C::SY, C::IS})) ||
           (in(after, {C::CL, C::CP}) && in(before, {C::NU, C::SY, C::IS})) ||
           in(after, {C::PR, C::PO});
}

// LB26 to LB30b: Korean syllables, letters, parentheses, regional indicators and emoji.
Break letterRules(const Place& p) {
    const std::size_t i = p.i;
    const C before = p.before, after = p.after;
    // LB26, LB27
    if ((before == C::JL && in(after, {C::JL, C::JV, C::H2, C::H3})) ||
        (in(before, {C::JV, C::H2}) && in(after, {C::JV, C::JT})) ||
        (in(before, {C::JT, C::H3}) && after == C::JT))
        return Break::Prohibited;
    if ((in(before, {C::JL, C::JV, C::JT, C::H2, C::H3}) && after == C::PO) ||
        (before == C::PR && in(after, {C::JL, C::JV, C::JT, C::H2, C::H3})))
        return Break::Prohibited;
    // LB28, LB29
    if (in(before, {C::AL, C::HL}) && in(after, {C::AL, C::HL})) return Break::Prohibited;
    if (before == C::IS && in(after, {C::AL, C::HL})) return Break::Prohibited;
    // LB30
    if (in(before, {C::AL, C::HL, C::NU}) && after == C::OP && !isEastAsianWide(p.text[i]))
        return Break::Prohibited;
    if (before == C::CP && !isEastAsianWide(p.text[i - 1]) && in(after, {C::AL, C::HL, C::NU}))
        return Break::Prohibited;
    // LB30a: regional indicators pair up.
    if (before == C::RI && after == C::RI && p.riRun % 2 == 1) return Break::Prohibited;
    // LB30b
    if (after == C::EM) {
        std::size_t base = i - 1;
        while (base > 0 && p.k.attached[base])
            --base;
        if (before == C::EB || unassignedPictograph(p.text[base])) return Break::Prohibited;
    }
    return Break::Allowed;
}

}  // namespace

std::vector<Break> lineBreaks(std::u32string_view text, const BreakRules& rules) {
    const std::size_t n = text.size();
    std::vector<Break> out(n, Break::Prohibited);
    if (n == 0) return out;
    const Classes k = classify(text, rules);
    const std::vector<C>& cls = k.cls;
    // Regional indicators in a row from the start of their run, for LB30a.
    std::size_t riRun = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (cls[i - 1] != C::RI)
            riRun = 0;
        else if (!k.attached[i - 1])
            ++riRun;
        std::size_t last = i - 1;
        while (last > 0 && cls[last] == C::SP)
            --last;
        const Place place{text, k, i, cls[i - 1], cls[i], cls[last], cls[i - 1] == C::SP, riRun};
        if (auto b = spaceRules(place))
            out[i] = *b;
        else if (auto b2 = punctuationRules(place))
            out[i] = *b2;
        else
            out[i] = withinNumber(place) ? Break::Prohibited : letterRules(place);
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
