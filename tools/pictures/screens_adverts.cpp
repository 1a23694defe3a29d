// The house advertisements' pictures.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/pictures/paint.hpp"
#include "tools/pictures/screens_art.hpp"
#include "tools/pictures/screens_parts.hpp"

namespace pictures {

using namespace paint;

namespace {
Rgb lighter(Rgb c, double by) {
    return Rgb{std::min(1.0, c.r * by + 0.04), std::min(1.0, c.g * by + 0.04),
               std::min(1.0, c.b * by + 0.04)};
}
}  // namespace

Canvas paintedAdvertBanner(ArtSets& sets, Rgb colour, const std::vector<std::string>& icons) {
    // As tall as the tallest banner on a phone three device pixels to a point wide (90 points
    // of a 360-point screen drawn 1080 pixels across is 270; 360 leaves room for larger ones).
    const int size = 360;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, size, size);
    fillVertical(cr, 0, size, lighter(colour, 1.5), colour);
    cairo_new_path(cr);
    glow(cr, size * 0.5, size * 0.5, size * 0.5, Rgb{1, 0.95, 0.8}, 0.45);
    // Clear of the mark in the top corner.
    if (!icons.empty()) placeIcon(c, sets, icons[0].c_str(), size * 0.2, size * 0.24, 240);
    if (icons.size() > 1) placeIcon(c, sets, icons[1].c_str(), size * 0.62, size * 0.64, 110);
    // A soft edge towards the line beside it, which lies on the plain colour.
    cairo_pattern_t* edge = cairo_pattern_create_linear(size * 0.8, 0, size, 0);
    cairo_pattern_add_color_stop_rgba(edge, 0, colour.r, colour.g, colour.b, 0);
    cairo_pattern_add_color_stop_rgba(edge, 1, colour.r, colour.g, colour.b, 1);
    cairo_rectangle(cr, size * 0.8, 0, size * 0.2, size);
    cairo_set_source(cr, edge);
    cairo_fill(cr);
    cairo_pattern_destroy(edge);
    return c;
}

Canvas paintedAdvertFull(ArtSets& sets, Rgb colour, const std::vector<std::string>& icons,
                         std::uint32_t seed) {
    const double W = 1080, H = 1920;
    Canvas c(static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = c.cr();
    Dice dice(seed);
    cairo_rectangle(cr, 0, 0, W, H);
    fillVertical(cr, 0, H, lighter(colour, 1.7),
                 Rgb{colour.r * 0.55, colour.g * 0.55, colour.b * 0.55});
    cairo_new_path(cr);
    // Rays from behind the main picture, the way a poster draws the eye.
    cairo_save(cr);
    cairo_translate(cr, W / 2, 800);
    for (int i = 0; i < 18; ++i) {
        cairo_rotate(cr, 2 * kPi / 18);
        poly(cr, {{0, 0}, {1400, -120}, {1400, 120}});
        cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.07);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    glow(cr, W / 2, 800, 620, Rgb{1, 0.92, 0.75}, 0.5);
    for (int i = 0; i < 16; ++i)
        glow(cr, dice.between(0, W), dice.between(100, 1400), dice.between(30, 90), Rgb{1, 1, 1},
             0.25);
    if (!icons.empty()) placeIcon(c, sets, icons[0].c_str(), W / 2 - 330, 470, 660);
    if (icons.size() > 1) placeIcon(c, sets, icons[1].c_str(), 90, 180, 220);
    if (icons.size() > 2) placeIcon(c, sets, icons[2].c_str(), W - 310, 1120, 220);
    // A thin gold frame round the poster.
    rounded(cr, 36, 36, W - 72, H - 72, 36);
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgba(cr, 0.95, 0.8, 0.4, 0.8);
    cairo_stroke(cr);
    return c;
}

}  // namespace pictures
