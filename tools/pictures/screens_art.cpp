/*
 * Paints the pieces that screens are put together from: the window panel, button faces, digit
 * plates and icons set on a canvas. Each painted function makes a canvas of the size asked for,
 * lays shadow, body and highlights on it from back to front, and returns it. fillVertical keeps
 * the current path, so the code after it either reuses that path for a clip or a rim, or clears it
 * before the next shape. The open button is built from the plain button and placeIcon.
 */
#include "tools/pictures/screens_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/pictures/paint.hpp"
#include "tools/pictures/screens_parts.hpp"

namespace pictures {

using namespace paint;

// Puts an icon with its top left corner at (x, y). If the icon can't be had, the canvas stays as
// it was and the caller isn't told.
void placeIcon(Canvas& c, ArtSets& sets, const char* name, double x, double y, int size,
               double alpha) {
    Surface icon = sets.icon(name, size);
    if (!icon) return;
    cairo_t* cr = c.cr();
    cairo_set_source_surface(cr, icon.get(), x, y);
    // Painting the whole canvas touches only the icon's own area, since a surface is clear beyond
    // its edges. The icon stays set as the source, so callers must choose a new one before drawing
    // on.
    cairo_paint_with_alpha(cr, alpha);
}

Canvas paintedWindow(int width, int height) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    Dice dice(31);
    // All margins follow the width, not the height. At width 1000, m is 40, the frame starts at 20
    // and the paper at 64.
    double m = width * 0.04, r = width * 0.05;
    // A drop shadow, the dark wooden frame with its grain, then washi paper inside.
    rounded(cr, m * 0.6, m * 0.9, width - m * 1.2, height - m * 1.2, r);
    // The shadow sits lower than the frame: at width 1000 it shows 8 pixels below it and nowhere
    // else.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    rounded(cr, m * 0.5, m * 0.5, width - m, height - m, r);
    fillVertical(cr, 0, height, Rgb{0.45, 0.3, 0.18}, Rgb{0.28, 0.18, 0.1});
    cairo_save(cr);
    // Clips to the rounded frame that fillVertical left as the path, because the grain is drawn
    // over the full rectangle. The restore afterwards lifts the clip again.
    cairo_clip(cr);
    woodGrain(cr, 0, 0, width, height, Rgb{0.45, 0.3, 0.18}, dice, true);
    cairo_restore(cr);
    double in = m * 1.6;
    rounded(cr, in, in, width - 2 * in, height - 2 * in, r * 0.6);
    fillVertical(cr, in, height - in, Rgb{0.99, 0.97, 0.91}, Rgb{0.96, 0.92, 0.84});
    cairo_new_path(cr);
    // A few long paper fibres.
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < 90; ++i) {
        double fx = in + dice.next() * (width - 2 * in), fy = in + dice.next() * (height - 2 * in);
        // Half a turn covers every slant, as a line has no front or back.
        double a = dice.between(0, kPi), len = dice.between(8, 30);
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + std::cos(a) * len, fy + std::sin(a) * len);
    }
    cairo_set_source_rgba(cr, 0.75, 0.68, 0.55, 0.25);
    // All the fibres are stroked as one path, so crossings don't come out darker.
    cairo_stroke(cr);
    rounded(cr, in, in, width - 2 * in, height - 2 * in, r * 0.6);
    cairo_set_line_width(cr, 3);
    source(cr, Rgb{0.2, 0.12, 0.06}, 0.8);
    cairo_stroke(cr);
    // Brass fittings at the corners.
    for (double fx : {m * 1.1, width - m * 1.1})
        for (double fy : {m * 1.1, height - m * 1.1}) {
            // At width 1000 a fitting spans 26 to 62, inside the wooden band from 20 to 64. The
            // highlight is set off up and left, as if lit from there.
            cairo_pattern_t* g = cairo_pattern_create_radial(fx - 4, fy - 4, 1, fx, fy, m * 0.45);
            cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.92, 0.6);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.42, 0.12);
            cairo_arc(cr, fx, fy, m * 0.45, 0, 2 * kPi);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    return c;
}

// An unknown face gets the cream colours, the same as "paper". face must not be null, since a
// string is built from it.
Canvas paintedButton(const char* face, int width, int height) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    std::string f = face;
    Rgb top{0.99, 0.96, 0.88}, bottom{0.9, 0.84, 0.72}, rim{0.42, 0.28, 0.16};
    // The indigo buttons lie on dark pictures as well as light ones: a pale rim keeps their
    // edge 3:1 or more from a dark ground, the dark face from a light one.
    if (f == "indigo")
        top = {0.26, 0.4, 0.62}, bottom = {0.13, 0.22, 0.4}, rim = {0.78, 0.84, 0.95};
    if (f == "lacquer")
        top = {0.85, 0.28, 0.2}, bottom = {0.55, 0.12, 0.08}, rim = {0.3, 0.05, 0.03};
    if (f == "gold") top = {1, 0.85, 0.4}, bottom = {0.82, 0.6, 0.18}, rim = {0.45, 0.3, 0.06};
    // Corners grow with the height up to 28: a button 80 high gets 24, one 120 high gets 28 rather
    // than 36.
    double r = std::min(height * 0.3, 28.0);
    rounded(cr, 3, 6, width - 6, height - 8, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    rounded(cr, 3, 2, width - 6, height - 8, r);
    fillVertical(cr, 2, height - 6, top, bottom);
    // Half of the rim's 4 pixels fall outside the face, reaching y = 0 at the top; the face's
    // inset of 2 there leaves just enough room.
    cairo_set_line_width(cr, 4);
    source(cr, rim);
    cairo_stroke(cr);
    // A glossy band along the top.
    rounded(cr, 10, 7, width - 20, (height - 8) * 0.38, r * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    return c;
}

Canvas paintedOpenButton(ArtSets& sets, int width, int height) {
    Canvas c = paintedButton("lacquer", width, height);
    int size = static_cast<int>(std::min(width, height) * 0.62);
    // The icon is centred on the height less 6, where the face ends, so the shadow strip doesn't
    // pull it down. On a 300 by 100 button it is 62 wide and lands at (119, 16). Without the icon
    // a plain red button comes back.
    placeIcon(c, sets, "unlocked", (width - size) / 2.0, (height - 6 - size) / 2.0, size);
    return c;
}

Canvas paintedDigit(int digit, int width, int height) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    rounded(cr, 3, 3, width - 6, height - 6, width * 0.14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.8, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.7, 0.5, 0.18);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.3, 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    double m = width * 0.1;
    rounded(cr, m, m, width - 2 * m, height - 2 * m, width * 0.08);
    fillVertical(cr, m, height - m, Rgb{0.86, 0.84, 0.78}, Rgb{0.99, 0.98, 0.94});
    cairo_new_path(cr);
    // The plate curves away at top and bottom like a drum.
    for (double y0 : {m, height - m - height * 0.18}) {
        // Comparing doubles exactly works here because y0 is an unchanged copy of m on the first
        // pass. The top strip is dark at its upper edge, the bottom one at its lower edge.
        bool top = y0 == m;
        cairo_pattern_t* s = cairo_pattern_create_linear(0, y0, 0, y0 + height * 0.18);
        cairo_pattern_add_color_stop_rgba(s, 0, 0, 0, 0, top ? 0.35 : 0);
        cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, top ? 0 : 0.35);
        cairo_rectangle(cr, m, y0, width - 2 * m, height * 0.18);
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
    }
    // The number is written after the shading, so the strips don't darken it. Its range isn't
    // checked: 12 would be drawn as two figures at the same height.
    c.text(std::to_string(digit), width / 2.0, height / 2.0, height * 0.52, Rgb{0.1, 0.08, 0.06},
           true, 0);
    return c;
}

}  // namespace pictures
