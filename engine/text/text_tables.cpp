/*
 * Supplies the lookup tables behind the line-break classes, East Asian widths and font advances.
 * With RE_TEXT_TABLES_FILE defined, get() reads a packed file once, decode() unpacks it through
 * Reader into static vectors, and later calls return the same tables; otherwise get() wraps arrays
 * compiled in. Ranges come out in ascending order without overlap, which the binary searches in
 * the callers depend on.
 */
#include "engine/text/text_tables.hpp"

#include <algorithm>

#include "engine/core/file_bytes.hpp"

namespace engine::text::tables {

namespace {

struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
    bool ok = true;

    // Seven bits per byte, lowest first, the high bit meaning more follows: 0xAC 0x02 is 44 + (2
    // << 7) = 300. Running out of bytes or past five of them clears `ok` and gives 0.
    std::uint32_t number() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (at >= bytes.size()) break;
            const std::uint8_t b = bytes[at++];
            value |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return value;
        }
        ok = false;
        return 0;
    }
    // A table's ranges, each handed to `add` with its first and last code point.
    template <typename Add>
    void ranges(Add add) {
        const std::uint32_t count = number();
        if (!ok || count > bytes.size()) {
            ok = false;
            return;
        }
        std::uint32_t end = 0;  // one past the last range's end
        for (std::uint32_t i = 0; i < count && ok; ++i) {
            // Stored as the gap since the last range, then the length less one: 0x20, 0x5E gives
            // 0x20 to 0x7E, and a following 0x21, 0 gives 0xA0 alone.
            const std::uint32_t first = end + number();
            const std::uint32_t last = first + number();
            if (!ok || last > 0x10FFFF) {
                ok = false;
                return;
            }
            add(static_cast<char32_t>(first), static_cast<char32_t>(last));
            end = last + 1;
        }
    }
};

}  // namespace

bool decode(const std::vector<std::uint8_t>& bytes, std::vector<LineBreakRange>& lineBreak,
            std::vector<CodeRange>& wide, std::vector<CodeRange>& pictographs,
            std::vector<AdvanceRun> (&advances)[4]) {
    static constexpr std::uint8_t kMagic[] = {'R', 'E', 'T', '1'};
    if (bytes.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return false;
    Reader r{bytes, 4};
    r.ranges([&](char32_t first, char32_t last) {
        const std::uint32_t cls = r.number();
        // Clearing `ok` here also ends the loop in ranges().
        if (cls > static_cast<std::uint32_t>(LineBreakClass::XX)) r.ok = false;
        lineBreak.push_back({first, last, static_cast<LineBreakClass>(cls)});
    });
    r.ranges([&](char32_t first, char32_t last) { wide.push_back({first, last}); });
    r.ranges([&](char32_t first, char32_t last) { pictographs.push_back({first, last}); });
    for (auto& table : advances)
        r.ranges([&](char32_t first, char32_t last) {
            table.push_back({first, last, static_cast<int>(r.number())});
        });
    // Bytes left over fail too. On failure the vectors may be partly filled, so the caller must
    // clear them.
    return r.ok && r.at == bytes.size();
}

#ifdef RE_TEXT_TABLES_FILE

const Tables& get() {
    static Tables tables;
    static bool loaded = false;
    static std::vector<LineBreakRange> lineBreak;
    static std::vector<CodeRange> wide, pictographs;
    static std::vector<AdvanceRun> advances[4];
    if (loaded) return tables;
    const auto text = readFileBytes(RE_TEXT_TABLES_FILE);
    if (!text) return tables;  // not here yet
    const std::vector<std::uint8_t> bytes(text->begin(), text->end());
    // Set before decoding, so a malformed file is not read again, while a missing one is retried
    // on the next call.
    loaded = true;
    if (!decode(bytes, lineBreak, wide, pictographs, advances)) {
        lineBreak.clear();
        wide.clear();
        pictographs.clear();
        for (auto& a : advances)
            a.clear();
        return tables;
    }
    // The tables are views into the static vectors, which must not change from here on.
    tables =
        Tables{lineBreak, wide, pictographs, advances[0], advances[1], advances[2], advances[3]};
    return tables;
}

#else

namespace {
#include "engine/text/font_advances.inc"
#include "line_break_table.inc"
}  // namespace

const Tables& get() {
    static const Tables tables{
        kLineBreakRanges,    kEastAsianWideRanges,    kUnassignedPictographRanges,
        kRegularAdvances,    kRegularChineseAdvances, kBoldAdvances,
        kBoldChineseAdvances};
    return tables;
}

#endif

}  // namespace engine::text::tables
