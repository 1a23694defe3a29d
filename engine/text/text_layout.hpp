#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font_metrics.hpp"

namespace engine::text {

// How wide a piece of text is at `fontSize`, in the units the box is given in.
using Measure = std::function<float(std::u32string_view text, int fontSize, bool bold)>;
// The engine's own widths (Noto Sans CJK's advances) for the player's face.
Measure fontMeasure(FaceGroup face);

// The smallest size a text may shrink to when it does not fit: 36 canvas pixels, 12 CSS
// pixels on the smallest phone the game supports (360 px wide); a text the data sets smaller
// never grows.
int shrinkFloor(int fontSize);

struct TextBox {
    float width = 0;   // 0 or less: one line per paragraph
    float height = 0;  // 0 or less: any number of lines
    int fontSize = 0;
    bool bold = false;
};

struct TextLayout {
    int fontSize = 0;
    float lineHeight = 0;  // from one line's centre to the next
    std::vector<std::string> lines;
    std::vector<float> widths;  // of each line, trailing spaces left out
    // Whether the lines fit the box at this size; false when even the floor does not.
    bool fits = true;
    float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// The lines of one text: paragraphs (split at line feeds) broken where the line-breaking
// algorithm allows, as late as the box's width lets, with the kinsoku of Japanese and Chinese
// and Korean kept in words. A word wider than the box is cut between characters. Lines are
// 1.25 ems apart.
TextLayout breakLines(std::string_view text, float width, int fontSize, bool bold,
                      const Measure& measure);

// The lines of a text in its box: at its own size when they fit, else at the largest size
// down to its floor at which they do (a name too long for one line first shrinks, then wraps).
TextLayout layoutText(std::string_view text, const TextBox& box, const Measure& measure);

inline constexpr float kLineSpacing = 1.25f;

// Layouts already made, for backends that draw the same texts frame after frame. Forgets
// everything once it holds many (a long play shows a few hundred texts).
class LayoutCache final {
  public:
    explicit LayoutCache(FaceGroup face) : m_face(face), m_measure(fontMeasure(face)) {}
    const TextLayout& get(const std::string& text, const TextBox& box);
    FaceGroup face() const { return m_face; }

  private:
    FaceGroup m_face;
    Measure m_measure;
    std::unordered_map<std::string, TextLayout> m_layouts;
};

}  // namespace engine::text
