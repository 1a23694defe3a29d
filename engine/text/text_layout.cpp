#include "engine/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text/line_break.hpp"

namespace engine::text {

namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000 || c == U'\t';
}

std::u32string_view trimEnd(std::u32string_view s) {
    while (!s.empty() && (isSpace(s.back()) || s.back() == U'\r' || s.back() == U'\n'))
        s.remove_suffix(1);
    return s;
}

struct Sink {
    TextLayout& out;
    const Measure& measure;
    int size;
    bool bold;
    void add(std::u32string_view line) {
        line = trimEnd(line);
        out.lines.push_back(encodeUtf8(line));
        out.widths.push_back(line.empty() ? 0.f : measure(line, size, bold));
    }
};

// The lines of one paragraph as they are found, before they are written out.
struct Lines {
    const Measure& measure;
    int size;
    bool bold;
    std::vector<std::u32string_view> lines;
    bool cut = false;  // a word was cut between characters
    float width(std::u32string_view s) const { return measure(s, size, bold); }
    void add(std::u32string_view line) { lines.push_back(line); }
};

// Cuts a word too wide for the box between characters; returns where its last part, which
// fits, begins.
std::size_t cutWord(std::u32string_view p, std::size_t start, std::size_t end, float width,
                    Lines& lines) {
    while (lines.width(trimEnd(p.substr(start, end - start))) > width) {
        std::size_t n = 1;
        while (start + n < end && lines.width(p.substr(start, n + 1)) <= width)
            ++n;
        if (start + n >= end) break;
        lines.add(p.substr(start, n));
        lines.cut = true;
        start += n;
    }
    return start;
}

// As many break opportunities on each line as the width takes.
void greedy(std::u32string_view p, const std::vector<std::size_t>& at, float width, Lines& lines) {
    constexpr std::size_t none = std::u32string_view::npos;
    std::size_t lineStart = 0, lastFit = none;
    for (std::size_t k = 0; k < at.size();) {
        const std::size_t end = at[k];
        const float w = lines.width(trimEnd(p.substr(lineStart, end - lineStart)));
        if (w <= width) {
            lastFit = end;
            ++k;
        } else if (lastFit != none) {
            lines.add(p.substr(lineStart, lastFit - lineStart));
            // Spaces at a break belong to neither line.
            lineStart = lastFit;
            while (lineStart < p.size() && isSpace(p[lineStart]))
                ++lineStart;
            lastFit = none;
        } else {
            lineStart = cutWord(p, lineStart, end, width, lines);
            lastFit = end;
            ++k;
        }
    }
    lines.add(p.substr(lineStart));
}

// Punctuation and marks that ride on the character before them.
bool ridesAlong(char32_t c) {
    switch (lineBreakClass(c)) {
        case LineBreakClass::CL:
        case LineBreakClass::CP:
        case LineBreakClass::EX:
        case LineBreakClass::IS:
        case LineBreakClass::NS:
        case LineBreakClass::CJ:
        case LineBreakClass::BA:
        case LineBreakClass::B2:
        case LineBreakClass::CM:
        case LineBreakClass::QU:
        case LineBreakClass::PO:
            return true;
        default:
            return isSpace(c);
    }
}

// A last line a Japanese or Chinese typesetter would not leave alone: one full-width
// character, with at most its punctuation after it, under a longer line.
bool orphan(std::u32string_view line) {
    line = trimEnd(line);
    std::size_t characters = 0;
    for (char32_t c : line) {
        if (ridesAlong(c)) continue;
        if (!isEastAsianWide(c) || lineBreakClass(c) == LineBreakClass::H2 ||
            lineBreakClass(c) == LineBreakClass::H3)
            return false;  // Latin, or Hangul set in words
        ++characters;
    }
    return characters == 1;
}

void breakParagraph(std::u32string_view p, float width, Sink& sink) {
    if (width <= 0 || p.empty()) {
        sink.add(p);
        return;
    }
    const std::vector<Break> breaks = lineBreaks(p);
    // Break opportunities in order, the end of the paragraph last.
    std::vector<std::size_t> at;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (breaks[i] != Break::Prohibited) at.push_back(i);
    at.push_back(p.size());

    Lines lines{sink.measure, sink.size, sink.bold, {}};
    greedy(p, at, width, lines);
    // A lone character on the last line: the lines set a little narrower, in as many lines,
    // carry more of the text down to it.
    if (lines.lines.size() >= 2 && !lines.cut && orphan(lines.lines.back())) {
        const float step = static_cast<float>(sink.size) * 0.5f;
        for (float narrower = width - step; narrower >= width * 0.6f; narrower -= step) {
            Lines tried{sink.measure, sink.size, sink.bold, {}};
            greedy(p, at, narrower, tried);
            if (tried.cut || tried.lines.size() != lines.lines.size()) break;
            if (!orphan(tried.lines.back())) {
                lines.lines = std::move(tried.lines);
                break;
            }
        }
    }
    for (auto line : lines.lines)
        sink.add(line);
    if (lines.cut) sink.out.fits = false;
}

}  // namespace

Measure fontMeasure(FaceGroup face) {
    return [face](std::u32string_view s, int fontSize, bool bold) {
        return advance(s, bold, face) * static_cast<float>(fontSize);
    };
}

int shrinkFloor(int fontSize) {
    return std::min(fontSize, 36);
}

TextLayout breakLines(std::string_view text, float width, int fontSize, bool bold,
                      const Measure& measure) {
    TextLayout out;
    out.fontSize = fontSize;
    out.lineHeight = static_cast<float>(fontSize) * kLineSpacing;
    Sink sink{out, measure, fontSize, bold};
    const std::u32string all = decodeUtf8(text);
    std::u32string_view rest = all;
    // Runs at least once, so empty text gives one empty line, and a trailing line feed adds
    // another.
    while (true) {
        std::size_t nl = rest.find(U'\n');
        std::u32string_view p = rest.substr(0, nl);
        if (!p.empty() && p.back() == U'\r') p.remove_suffix(1);
        breakParagraph(p, width, sink);
        if (nl == std::u32string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    if (width > 0)
        for (float w : out.widths)
            if (w > width + 0.01f) out.fits = false;
    return out;
}

TextLayout layoutText(std::string_view text, const TextBox& box, const Measure& measure) {
    // At least 1, like the starting size, so the countdown ends even for a font size of 0 or less.
    // The layout at the floor is returned whether or not it fits.
    const int floor = std::max(1, shrinkFloor(box.fontSize));
    for (int size = std::max(box.fontSize, 1);; --size) {
        TextLayout l = breakLines(text, box.width, size, box.bold, measure);
        if (box.height > 0 && l.height() > box.height + 0.01f) l.fits = false;
        if (l.fits || size <= floor) return l;
    }
}

const TextLayout& LayoutCache::get(const std::string& text, const TextBox& box) {
    std::string key = text;
    key += '\0';
    key += std::to_string(box.width) + ',' + std::to_string(box.height) + ',' +
           std::to_string(box.fontSize) + (box.bold ? ",b" : "");
    auto it = m_layouts.find(key);
    if (it != m_layouts.end()) return it->second;
    // Clearing ends the life of references returned earlier, so a caller should not hold one
    // across another get.
    if (m_layouts.size() > 2000) m_layouts.clear();
    return m_layouts.emplace(std::move(key), layoutText(text, box, m_measure)).first->second;
}

}  // namespace engine::text
