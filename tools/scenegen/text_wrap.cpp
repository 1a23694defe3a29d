/*
 * Breaks text into lines by an estimated width in ems, without measuring a font. wrapText splits
 * its input at the newlines already there and hands the pieces one by one to wrapLine, which steps
 * through UTF-8 characters with charLength. The pieces share no state, so a break in one never
 * shifts the next.
 */
#include "tools/scenegen/text_wrap.hpp"

#include <vector>

namespace scenegen {

namespace {

// One UTF-8 character starting at `i`: its byte length.
std::size_t charLength(const std::string& s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A stray continuation byte counts as one, so the caller's loop moves on even through
    // malformed text.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return i + n <= s.size() ? n : s.size() - i;
}

std::string wrapLine(const std::string& line, double maxEms) {
    std::string out, current;
    double currentEms = 0;
    std::size_t lastSpace = std::string::npos;  // in `current`
    double emsAtSpace = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = charLength(line, i);
        std::string ch = line.substr(i, n);
        i += n;
        bool wide = n >= 3;  // CJK and Hangul live in the three-byte range
        double ems = wide ? 1.0 : 0.6;
        if (currentEms + ems > maxEms && !current.empty()) {
            // Moves the unfinished word down whole: in "hello world" the space is at 5 with 3.0
            // ems before it, so 3.6 come off the count.
            if (!wide && ch != " " && lastSpace != std::string::npos) {
                out += current.substr(0, lastSpace) + "\n";
                current = current.substr(lastSpace + 1);
                currentEms -= emsAtSpace + 0.6;
            } else {
                out += current + "\n";
                current.clear();
                currentEms = 0;
            }
            lastSpace = std::string::npos;
            if (ch == " ") continue;
        }
        if (ch == " ") {
            lastSpace = current.size();
            emsAtSpace = currentEms;
        } else if (wide) {
            lastSpace = std::string::npos;
        }
        current += ch;
        currentEms += ems;
    }
    return out + current;
}

}  // namespace

std::string wrapText(const std::string& text, double width, int fontSize) {
    if (fontSize <= 0 || width <= 0) return text;
    // 820 units at size 40 give 20.5 ems: 34 Latin letters or 20 wide characters.
    double maxEms = width / fontSize;
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += wrapLine(line, maxEms);
        if (end == std::string::npos) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace scenegen
