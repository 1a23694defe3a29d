// The text tables' data file, as the browser build reads it: the file the site carries
// (web/text-tables.mjs) holds exactly the tables the desktop compiles in, and a damaged file
// is refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/text/text_tables.hpp"

namespace {

using namespace engine::text::tables;

// What one call of decode fills in, together with its verdict. The four advance tables come in the
// order regular, regular Chinese, bold, bold Chinese, and the comparisons below rely on those
// positions.
struct Decoded {
    std::vector<LineBreakRange> lineBreak;
    std::vector<CodeRange> wide, pictographs;
    std::vector<AdvanceRun> advances[4];
    bool ok = false;
};

// Starts from empty tables on each call, so nothing from an earlier file can leak into the next
// result.
Decoded decodeBytes(const std::vector<std::uint8_t>& bytes) {
    Decoded d;
    d.ok = decode(bytes, d.lineBreak, d.wide, d.pictographs, d.advances);
    return d;
}

// A file that cannot be opened is reported here, but the function still returns an empty vector;
// the callers' own ASSERT then stops the test.
std::vector<std::uint8_t> siteFile() {
    std::ifstream in(RE_TEXT_TABLES_BIN, std::ios::binary);
    EXPECT_TRUE(in) << RE_TEXT_TABLES_BIN;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Compares a compiled table with the decoded one through a caller's predicate, so one function
// serves line break classes, plain ranges and advances. An ASSERT that fails in here leaves only
// this function: the test goes on to its next table, and the trace names the one that differed.
template <typename A, typename B, typename Same>
void expectSame(const char* name, std::span<const A> compiled, const std::vector<B>& read,
                Same same) {
    SCOPED_TRACE(name);
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(read.size(), compiled.size());
    // Two empty tables would be equal too, and the loop would then prove nothing.
    ASSERT_GT(read.size(), 0u);
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_TRUE(same(compiled[i], read[i])) << "entry " << i << " from U+" << std::hex
                                                << static_cast<std::uint32_t>(compiled[i].first);
}

TEST(TextTablesFile, HoldsTheCompiledTablesEntryForEntry) {
    const Decoded d = decodeBytes(siteFile());
    ASSERT_TRUE(d.ok);
    const Tables& t = get();
    expectSame("line breaks", t.lineBreak, d.lineBreak, [](auto& a, auto& b) {
        return a.first == b.first && a.last == b.last && a.cls == b.cls;
    });
    // These tables carry no value besides their bounds, so first and last are all there is to
    // compare.
    auto sameRange = [](auto& a, auto& b) { return a.first == b.first && a.last == b.last; };
    expectSame("wide", t.eastAsianWide, d.wide, sameRange);
    expectSame("pictographs", t.unassignedPictographs, d.pictographs, sameRange);
    auto sameRun = [](auto& a, auto& b) {
        return a.first == b.first && a.last == b.last && a.advance == b.advance;
    };
    expectSame("regular", t.regular, d.advances[0], sameRun);
    expectSame("regular Chinese", t.regularChinese, d.advances[1], sameRun);
    expectSame("bold", t.bold, d.advances[2], sameRun);
    expectSame("bold Chinese", t.boldChinese, d.advances[3], sameRun);
}

TEST(TextTablesFile, ADamagedFileIsRefused) {
    const std::vector<std::uint8_t> good = siteFile();
    // Makes sure that the changes below, such as writing to b[3] or removing the last byte, have
    // bytes to work on.
    ASSERT_GT(good.size(), 16u);
    // Applies one change to a fresh copy of the good file, so each case differs from it in that
    // one respect and the cases do not add up.
    auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"another format", with([](auto& b) { b[3] = '2'; })},
        {"cut short", with([](auto& b) { b.resize(b.size() / 2); })},
        {"one byte short", with([](auto& b) { b.pop_back(); })},
        {"something after the tables", with([](auto& b) { b.push_back(0); })},
        // The first range's class: beyond the last class there is.
        {"an unknown class", std::vector<std::uint8_t>{'R', 'E', 'T', '1', 1, 0, 0, 60}},
        {"a code point beyond Unicode",
         std::vector<std::uint8_t>{'R', 'E', 'T', '1', 1, 0x80, 0x80, 0x80, 0x01, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodeBytes(c.bytes).ok) << c.what;
}

}  // namespace
