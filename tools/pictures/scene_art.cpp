/*
 * Resolves the room map's colours and draws caption bands. A Palette is filled once from the map's
 * name-to-hex object; later lookups accept either a hex colour or one of those names and give the
 * caller's fallback for anything else. The caption is broken into lines first, since their number
 * sets the band's height.
 */
#include "tools/pictures/scene_art.hpp"

#include <string>
#include <vector>

namespace pictures {

using nlohmann::json;

// Takes exactly "#" and six hex digits of either case: "#b0804f" gives 176, 128 and 79, each over
// 255. On false, out is left untouched.
bool parseHex(const std::string& text, Rgb& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        v = v * 16 + d;
    }
    out = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    return true;
}

Palette::Palette(const json& colours) {
    if (!colours.is_object()) return;
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        Rgb c;
        // A malformed entry is skipped without a message, so looking up its name later gives the
        // fallback.
        if (it.value().is_string() && parseHex(it.value().get<std::string>(), c))
            m_colours[it.key()] = c;
    }
}

Rgb Palette::get(const json& value, Rgb fallback) const {
    if (!value.is_string()) return fallback;
    const auto& name = value.get_ref<const std::string&>();
    Rgb c;
    if (parseHex(name, c)) return c;
    auto it = m_colours.find(name);
    return it == m_colours.end() ? fallback : it->second;
}

void drawCaption(Canvas& canvas, const std::string& caption, double right) {
    if (caption.empty()) return;
    // A view is drawn one to one on the game's 1080 pixel canvas: 34 pixels is above the
    // 33 a caption needs to be read on a phone. Too long for one line, it wraps at spaces.
    constexpr double kSize = 34, kLine = 42;
    const double w = canvas.width(), textRight = right > 0 ? right : w;
    const double maxWidth = textRight - 40;
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < caption.size()) {
        std::size_t end = caption.find(' ', start);
        if (end == std::string::npos) end = caption.size();
        std::string word = caption.substr(start, end - start);
        std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        // A word too wide for an empty line still gets that line to itself, so no blank line comes
        // before it.
        if (!lines.back().empty() && canvas.textWidth(longer, kSize) > maxWidth)
            lines.push_back(word);
        else
            lines.back() = longer;
        start = end + 1;
    }
    // One line makes a band of 58 pixels with its text centred at 29; two lines make 100.
    const double band = 16 + kLine * static_cast<double>(lines.size());
    canvas.fillRect(0, 0, w, band, Rgb{0.08, 0.08, 0.1}, 0.72);
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.text(lines[i], textRight / 2, 8 + kLine / 2 + kLine * static_cast<double>(i), kSize,
                    Rgb{1, 1, 1}, true, 0);
}

}  // namespace pictures
