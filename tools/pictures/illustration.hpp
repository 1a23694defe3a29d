#pragma once
// The bathhouse's illustrated style: rooms in perspective with their own lamps, materials that
// read at a glance, objects as softly shaded illustrations or renders from the art sets.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/canvas.hpp"
#include "tools/pictures/scene_art.hpp"

namespace pictures {

// What a prop's fill colour is made of, which decides its texture and sheen.
enum class Material {
    Plain,
    Wood,
    Glass,
    Mirror,
    Metal,
    Brass,
    Tiles,
    Paper,
    Fabric,
    Water,
    Night,
    Leather,
    Stone,
    Dark
};
Material materialOf(const std::string& fill);

// Whether the tool draws things of that kind itself (a door, a bath stool, a tag): the kinds an
// art list's "draw", "closeup" and "writing" and a prop's own "draw" may name.
bool isDrawnKind(const std::string& kind);
// Drawn kinds the tool does not know, each named with where it is asked for: in the art list
// (art: its "props"), or in a props list (props, where says which view or close-up).
std::vector<std::string> drawnKindProblems(const nlohmann::json& art);
std::vector<std::string> drawnKindProblems(const nlohmann::json& props, const std::string& where);

// A clue (digits, symbols) must be at least 14 CSS pixels tall on a 390-pixel-wide phone: 39
// pixels of the 1080-pixel canvas.
constexpr double kClueCanvasPixels = 14.0 * 1080.0 / 390.0;
// The size of a writing prop's label on a thing of that height, in canvas pixels.
double writingSize(const std::string& label, double height);

// Props of a writing kind (signs, notices, labels on bottles) may carry a label; any other prop
// must not. Returns one message per offending prop, naming where it is.
std::vector<std::string> labelProblems(const nlohmann::json& props, const std::string& where);

// A colour a puzzle may need (words or digits in red, blue, ...) is also told by a pattern of
// its own, for players who cannot tell the colours apart: the art list's "colourPatterns" give
// each such colour one of these.
enum class ColourPattern { Solid, Stripes, Dots, Outline };
bool colourPatternOf(const std::string& name, ColourPattern& out);
// Whether a colour reads as a colour (red, blue, green) rather than ink, paper or grey.
bool isColourful(Rgb c);
// Text props drawn in a colour with no pattern in the art list, or two colours of one view
// sharing a pattern: one message each, naming where.
std::vector<std::string> colourClueProblems(const nlohmann::json& props, const Palette& palette,
                                            const nlohmann::json& art, const std::string& where);

class Illustrator final {
  public:
    // art: the room map's art list (art.json): which prop is drawn from which art set, and each
    // place's room style.
    Illustrator(const nlohmann::json& art, const Palette& palette, ArtSets& sets);

    // The room around the props: wall, floor and ceiling in perspective for a wide view, the
    // wall close up for a close one, lit by the place's lamps.
    void room(Canvas& canvas, const std::string& placeName, const nlohmann::json& place, bool wide,
              int seed) const;
    // A close-up's backdrop: a table top under a lamp.
    void table(Canvas& canvas) const;
    // Props in order, later over earlier; only writing carries words.
    // inView: a room view (art marked "views" applies), else a close-up or an icon. placeName:
    // the place a room view shows, whose light the renders of the 3D set are recast in, as the
    // things drawn here are lit by it; none for the items' close-ups and icons.
    void props(Canvas& canvas, const nlohmann::json& props, const Frame& frame, bool inView = true,
               const std::string& placeName = {}) const;
    // The lamp light and corner shade laid over everything last.
    void light(Canvas& canvas, const std::string& placeName, bool wide) const;
    // An inventory icon from the 3D set; false when the art list names none for this close-up.
    bool icon(Canvas& canvas, const std::string& closeup) const;

    // Pictures placed larger than their source pixels (they would look blurred): one message
    // each. Empty when every placed picture is sharp.
    const std::vector<std::string>& blurred() const { return m_blurred; }

  private:
    void prop(Canvas& canvas, const nlohmann::json& prop, const Frame& f, bool inView,
              const std::string& placeName) const;
    // A prop by its shape: a rect or an oval (a render from an art set, a drawn thing or a
    // shaded body, and the digits written on it), a line, or digits and symbols set on their own.
    void shapeProp(Canvas& canvas, const nlohmann::json& p, const Frame& f, const double r[4],
                   bool isOval, bool inView, const std::string& placeName) const;
    void lineProp(Canvas& canvas, const nlohmann::json& p, const Frame& f, const double r[4]) const;
    void textProp(Canvas& canvas, const nlohmann::json& p, const Frame& f,
                  const std::string& text) const;
    bool artProp(Canvas& canvas, const nlohmann::json& art, double x, double y, double w, double h,
                 const std::string& placeName = {}) const;
    std::string style(const std::string& placeName) const;

    const nlohmann::json& m_art;
    const Palette& m_palette;
    ArtSets& m_sets;
    mutable std::vector<std::string> m_blurred;
};

}  // namespace pictures
