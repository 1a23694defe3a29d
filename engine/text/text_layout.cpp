/*
 * Fits UTF-8 text into a box by wrapping it and, if that is not enough, by shrinking the font.
 * layoutText calls breakLines at falling sizes; breakLines decodes the text, splits it at line
 * feeds and hands each paragraph to breakParagraph, which fills lines greedily and turns to
 * cutWord for a piece wider than the box. Finished lines go through Sink, so a stored string and
 * its width are trimmed alike. LayoutCache keeps results by text and box.
 */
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

// Cuts a word too wide for the box between characters; returns where its last part, which
// fits, begins.
std::size_t cutWord(std::u32string_view p, std::size_t start, std::size_t end, float width,
                    Sink& sink) {
    while (sink.measure(trimEnd(p.substr(start, end - start)), sink.size, sink.bold) > width) {
        // Starts at one character whatever its width, so every pass moves forward even in a box
        // narrower than a single glyph.
        std::size_t n = 1;
        while (start + n < end &&
               sink.measure(p.substr(start, n + 1), sink.size, sink.bold) <= width)
            ++n;
        if (start + n >= end) break;
        sink.add(p.substr(start, n));
        // Cutting a word counts as not fitting, which makes layoutText try a smaller size before
        // it accepts the cut.
        sink.out.fits = false;
        start += n;
    }
    return start;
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

    constexpr std::size_t none = std::u32string_view::npos;
    std::size_t lineStart = 0, lastFit = none;
    for (std::size_t k = 0; k < at.size();) {
        const std::size_t end = at[k];
        const float w =
            sink.measure(trimEnd(p.substr(lineStart, end - lineStart)), sink.size, sink.bold);
        if (w <= width) {
            lastFit = end;
            ++k;
        } else if (lastFit != none) {
            // k is not advanced here: the same opportunity is measured again from the new line
            // start. At 5 units a character and a width of 20, "ab cd" fits up to 3, overflows at
            // 5, emits "ab", then measures "cd" afresh.
            sink.add(p.substr(lineStart, lastFit - lineStart));
            // Spaces at a break belong to neither line.
            lineStart = lastFit;
            while (lineStart < p.size() && isSpace(p[lineStart]))
                ++lineStart;
            lastFit = none;
        } else {
            lineStart = cutWord(p, lineStart, end, width, sink);
            // The remainder of the cut word opens the current line, so later pieces may still join
            // it.
            lastFit = end;
            ++k;
        }
    }
    sink.add(p.substr(lineStart));
}

}  // namespace

Measure fontMeasure(FaceGroup face) {
    return [face](std::u32string_view s, int fontSize, bool bold) {
        return advance(s, bold, face) * static_cast<float>(fontSize);
    };
}

int shrinkFloor(int fontSize) {
    // 40 may go down to 36, 35 to 33, and 20 stays at 20.
    return fontSize >= 36 ? 36 : std::min(fontSize, 33);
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
