#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/text/line_break.hpp"

namespace engine::text::tables {

// The character tables the line breaker and the font measure look characters up in: sorted,
// disjoint ranges of code points.
struct LineBreakRange {
    char32_t first, last;
    LineBreakClass cls;
};
struct CodeRange {
    char32_t first, last;
};
struct AdvanceRun {
    char32_t first, last;
    int advance;  // thousandths of an em
};

struct Tables {
    std::span<const LineBreakRange> lineBreak;
    std::span<const CodeRange> eastAsianWide, unassignedPictographs;
    std::span<const AdvanceRun> regular, regularChinese, bold, boldChinese;
};

// The tables: compiled in, or, where the build names a data file for them (the browser build,
// whose code is fetched over a phone's connection), read from that file at the first look-up
// after it is there. Until then (and if the file is unreadable) the tables are empty: every
// character breaks as a letter and takes a full em.
const Tables& get();

// The data file's form: "RET1", then each table (in the order above) as a count and, per range,
// its distance from the end of the one before and its length less one, then the class (one
// byte) or the advance; numbers as LEB128. Nothing on failure.
bool decode(const std::vector<std::uint8_t>& bytes, std::vector<LineBreakRange>& lineBreak,
            std::vector<CodeRange>& wide, std::vector<CodeRange>& pictographs,
            std::vector<AdvanceRun> (&advances)[4]);

}  // namespace engine::text::tables
