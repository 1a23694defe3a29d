#include "engine/text/font_metrics.hpp"

#include <algorithm>
#include <iterator>

namespace engine::text {

namespace {

struct AdvanceRun {
    char32_t first, last;
    int advance;  // thousandths of an em
};

#include "engine/text/font_advances.inc"

const AdvanceRun* find(const AdvanceRun* begin, const AdvanceRun* end, char32_t c) {
    auto it = std::upper_bound(begin, end, c,
                               [](char32_t v, const AdvanceRun& r) { return v < r.first; });
    if (it == begin) return nullptr;
    --it;
    return c <= it->last ? &*it : nullptr;
}

bool isZeroWidth(char32_t c) {
    // Controls and the invisible format characters take no room whatever the font maps.
    return c < 0x20 || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

}  // namespace

FaceGroup faceGroupFor(const std::string& language) {
    if (language == "Korean") return FaceGroup::Korean;
    if (language == "ChineseSimplified" || language == "ChineseTraditional")
        return FaceGroup::Chinese;
    return FaceGroup::Japanese;
}

float advance(char32_t c, bool bold, FaceGroup face) {
    if (isZeroWidth(c)) return 0;
    if (face == FaceGroup::Chinese) {
        const AdvanceRun* b =
            bold ? std::begin(kBoldChineseAdvances) : std::begin(kRegularChineseAdvances);
        const AdvanceRun* e =
            bold ? std::end(kBoldChineseAdvances) : std::end(kRegularChineseAdvances);
        if (const AdvanceRun* r = find(b, e, c)) return static_cast<float>(r->advance) / 1000.f;
    }
    const AdvanceRun* b = bold ? std::begin(kBoldAdvances) : std::begin(kRegularAdvances);
    const AdvanceRun* e = bold ? std::end(kBoldAdvances) : std::end(kRegularAdvances);
    if (const AdvanceRun* r = find(b, e, c)) return static_cast<float>(r->advance) / 1000.f;
    // Everything else the font has is a full em (kana, Han, full-width forms); what it lacks
    // a fallback draws, about as wide.
    return 1.f;
}

float advance(std::u32string_view text, bool bold, FaceGroup face) {
    float sum = 0;
    for (char32_t c : text)
        sum += advance(c, bold, face);
    return sum;
}

}  // namespace engine::text
