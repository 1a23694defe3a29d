#include "engine/text/font_metrics.hpp"

#include <algorithm>
#include <iterator>

#include "engine/text/text_tables.hpp"

namespace engine::text {

namespace {

using tables::AdvanceRun;

const AdvanceRun* find(std::span<const AdvanceRun> table, char32_t c) {
    auto it = std::upper_bound(table.begin(), table.end(), c,
                               [](char32_t v, const AdvanceRun& r) { return v < r.first; });
    if (it == table.begin()) return nullptr;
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
    const auto& t = tables::get();
    if (face == FaceGroup::Chinese)
        if (const AdvanceRun* r = find(bold ? t.boldChinese : t.regularChinese, c))
            return static_cast<float>(r->advance) / 1000.f;
    if (const AdvanceRun* r = find(bold ? t.bold : t.regular, c))
        return static_cast<float>(r->advance) / 1000.f;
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
