// The old photos of the bathhouse and its founder, and the garden seen from above.
#include "tools/pictures/things_art.hpp"
#include "tools/pictures/things_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/illustration.hpp"

namespace pictures::paint::things {

namespace {

// An old photo, a white border round a sepia print; inside is drawn by `scene`.
template <typename Scene>
void photo(Canvas& c, double x, double y, double w, double h, bool album, Scene scene) {
    cairo_t* cr = c.cr();
    wallShadow(cr, x, y, w, h, 2, std::max(4.0, std::min(w, h) * 0.03));
    rounded(cr, x, y, w, h, 2);
    fillVertical(cr, y, y + h, Rgb{0.97, 0.95, 0.9}, Rgb{0.9, 0.87, 0.8});
    // The border's path has to be dropped before the print's rectangle is added, or the clip would
    // take in the border too and the scene could paint over it.
    cairo_new_path(cr);
    // The border is 6% of the shorter side on every edge. A photo of 200 by 300 gets b = 12 and a
    // print of 176 by 276.
    double b = std::min(w, h) * 0.06;
    double px = x + b, py = y + b, pw = w - 2 * b, ph = h - 2 * b;
    cairo_save(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_clip(cr);
    // The scene gets the print's rect, not the photo's, and runs inside the clip, so it may draw
    // past its edges. The save and restore around it also keep its line widths and caps from
    // leaking out.
    scene(px, py, pw, ph);
    // Age: a warm fade towards the corners.
    cairo_pattern_t* v =
        cairo_pattern_create_radial(px + pw / 2, py + ph / 2, std::min(pw, ph) * 0.3, px + pw / 2,
                                    py + ph / 2, std::hypot(pw, ph) * 0.6);
    // Both stops have the same brown and only the alpha grows. On a print of 100 by 100 the fade
    // starts 30 from the middle and would be full at about 85; a corner lies at about 71, so it
    // gets roughly 0.33 and not the whole 0.45.
    cairo_pattern_add_color_stop_rgba(v, 0, 0.4, 0.25, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.4, 0.25, 0.1, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    // The context holds its own reference to the pattern it was given as source, so ours can go
    // before the restore.
    cairo_pattern_destroy(v);
    // The clip must be lifted here, because the mounts below reach outside the print and a little
    // past the photo itself.
    cairo_restore(cr);
    if (album) {
        // The album's black corner mounts.
        double k = b * 2.2;
        // Each entry is a corner and the signs that point from it into the photo, so one triangle
        // serves all four. It starts 0.3 b outside and runs 2.2 b along both edges. Its slanted
        // side crosses the diagonal 0.95 b in from each edge, just short of the print's corner at
        // b, so no part of the picture is hidden.
        for (auto [cx, cy, sx, sy] : {std::array<double, 4>{x, y, 1, 1},
                                      {x + w, y, -1, 1},
                                      {x, y + h, 1, -1},
                                      {x + w, y + h, -1, -1}}) {
            poly(cr, {{cx - sx * b * 0.3, cy - sy * b * 0.3},
                      {cx + sx * k, cy - sy * b * 0.3},
                      {cx - sx * b * 0.3, cy + sy * k}});
            source(cr, Rgb{0.12, 0.1, 0.09});
            cairo_fill(cr);
        }
    }
}

// A person in a happi coat as the photos show them: head, hair, shoulders, from the waist up
// (bust) or whole, standing.
void person(cairo_t* cr, double cx, double top, double size, bool whole) {
    Rgb coat = shade(kSepia, -0.55), skin = shade(kSepia, 0.3), hair = Rgb{0.88, 0.85, 0.8};
    // The head's radius is the unit for nearly everything else in the figure. With size 100 it is
    // 14, the head's circle ends at 28.7 below top and the neck starts at 29.4, just under the
    // chin.
    double head = size * 0.14;
    double neck = top + head * 2.1;
    // Body.
    cairo_new_path(cr);
    // Both outlines go down the left side and up the right, and the closing line runs across the
    // neck. The whole figure's coat ends at 62% of the size, where the path steps in to the
    // narrower legs.
    if (whole) {
        double foot = top + size;
        cairo_move_to(cr, cx - head * 0.9, neck);
        cairo_curve_to(cr, cx - head * 1.9, neck + head * 0.2, cx - head * 2.1, neck + head,
                       cx - head * 1.8, top + size * 0.62);
        cairo_line_to(cr, cx - head * 1.2, top + size * 0.62);
        cairo_line_to(cr, cx - head * 1.1, foot);
        cairo_line_to(cr, cx + head * 1.1, foot);
        cairo_line_to(cr, cx + head * 1.2, top + size * 0.62);
        cairo_line_to(cr, cx + head * 1.8, top + size * 0.62);
        cairo_curve_to(cr, cx + head * 2.1, neck + head, cx + head * 1.9, neck + head * 0.2,
                       cx + head * 0.9, neck);
    } else {
        // The bust widens to 3.2 heads on each side and ends in a straight cut at top + size. The
        // caller has to place that cut out of sight, as founderPortrait does.
        cairo_move_to(cr, cx - head * 0.9, neck);
        cairo_curve_to(cr, cx - head * 2.6, neck + head * 0.3, cx - head * 3, neck + head * 1.5,
                       cx - head * 3.2, top + size);
        cairo_line_to(cr, cx + head * 3.2, top + size);
        cairo_curve_to(cr, cx + head * 3, neck + head * 1.5, cx + head * 2.6, neck + head * 0.3,
                       cx + head * 0.9, neck);
    }
    cairo_close_path(cr);
    fillVertical(cr, neck, top + size, coat, shade(coat, -0.3));
    // Without this the coat's outline would still be in the path and be stroked along with the
    // collar.
    cairo_new_path(cr);
    // The coat's light collar, crossed left over right.
    cairo_set_line_width(cr, head * 0.35);
    cairo_move_to(cr, cx - head * 0.9, neck);
    cairo_line_to(cr, cx + head * 0.3, neck + head * 2.2);
    cairo_move_to(cr, cx + head * 0.9, neck);
    cairo_line_to(cr, cx - head * 0.1, neck + head * 1.4);
    source(cr, shade(kSepia, 0.5));
    cairo_stroke(cr);
    // Head with white hair, a smile and kind eyes.
    cairo_arc(cr, cx, top + head * 1.05, head, 0, 2 * kPi);
    source(cr, skin);
    cairo_fill(cr);
    // Angles grow clockwise on the screen as y points down, so this arc passes over the top of the
    // head. Closing it makes a cap whose straight lower edge lies about 0.79 heads below top,
    // above the eyes.
    cairo_arc(cr, cx, top + head * 0.95, head * 1.02, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    source(cr, hair);
    cairo_fill(cr);
    cairo_set_line_width(cr, std::max(1.0, head * 0.1));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double ex : {-0.38, 0.38}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + head * ex, top + head * 1.05, head * 0.14, kPi * 1.1, kPi * 1.9);
    }
    source(cr, Rgb{0.25, 0.18, 0.12});
    cairo_stroke(cr);
    cairo_new_path(cr);
    // For the same reason this arc, from 0.2 to 0.8 of pi, is the lower part of a circle and so
    // curves up at its ends. It uses the brown and the line width still set from above.
    cairo_arc(cr, cx, top + head * 1.3, head * 0.35, kPi * 0.2, kPi * 0.8);
    cairo_stroke(cr);
}

// Wisps of steam rising from (cx, bottom).
void steamWisps(cairo_t* cr, double cx, double bottom, double height, double width) {
    // The path must be empty on entry, since whatever is left in it would be stroked in the
    // steam's white.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.5, width * 0.12));
    for (double dx : {-0.6, 0.0, 0.6}) {
        double sx = cx + dx * width;
        cairo_move_to(cr, sx, bottom);
        // Each wisp swings left, then right, and ends straight above its start. With width 10, a
        // wisp from x = 50 has its control points at 46 and 54.
        cairo_curve_to(cr, sx - width * 0.4, bottom - height * 0.3, sx + width * 0.4,
                       bottom - height * 0.6, sx, bottom - height);
    }
    cairo_set_source_rgba(cr, 1, 0.98, 0.94, 0.85);
    cairo_stroke(cr);
}

// The stone basin's round top with a bowl cut in it, and in the bowl the wax that seals its
// drain (seen from the side, ry small, or from above).
void waxedBowl(cairo_t* cr, double cx, double cy, double rx, double ry) {
    oval(cr, cx - rx, cy - ry, rx * 2, ry * 2);
    // The bowl is dark above and lighter below, the wax the other way round, which makes the one
    // look hollow and the other raised. The colours are not sepia ones, because this is drawn
    // outside the photos too.
    fillVertical(cr, cy - ry, cy + ry, Rgb{0.22, 0.22, 0.22}, Rgb{0.42, 0.42, 0.4});
    cairo_new_path(cr);
    // The wax sits slightly below the middle: with ry = 40 it runs from 12 above cy to 16 below.
    oval(cr, cx - rx * 0.42, cy - ry * 0.3, rx * 0.84, ry * 0.7);
    fillVertical(cr, cy - ry * 0.3, cy + ry * 0.4, Rgb{0.97, 0.9, 0.66}, Rgb{0.85, 0.74, 0.45});
    cairo_new_path(cr);
    oval(cr, cx - rx * 0.42, cy - ry * 0.3, rx * 0.84, ry * 0.7);
    outline(cr, Rgb{0.6, 0.5, 0.3}, std::max(1.0, rx * 0.02), 0.7);
}

void founderAtBasin(Canvas& c, double x, double y, double w, double h) {
    photo(c, x, y, w, h, true, [&](double px, double py, double pw, double ph) {
        cairo_t* cr = c.cr();
        // The garden by day: the bamboo fence behind, gravel in front.
        cairo_rectangle(cr, px, py, pw, ph);
        fillVertical(cr, py, py + ph, shade(kSepia, 0.55), shade(kSepia, 0.3));
        cairo_new_path(cr);
        cairo_set_line_width(cr, std::max(1.0, pw * 0.006));
        // The step is a share of the width, so there are 29 slats at any size. They end at 62% of
        // the height, where the gravel drawn next begins; the two figures have to change together.
        for (double fx = px; fx < px + pw; fx += pw * 0.035) {
            cairo_move_to(cr, fx, py + ph * 0.12);
            cairo_line_to(cr, fx, py + ph * 0.62);
        }
        source(cr, shade(kSepia, -0.1), 0.6);
        cairo_stroke(cr);
        cairo_rectangle(cr, px, py + ph * 0.62, pw, ph * 0.38);
        fillVertical(cr, py + ph * 0.62, py + ph, shade(kSepia, 0.2), shade(kSepia, 0.05));
        cairo_new_path(cr);
        // The stone basin on the right.
        double bx = px + pw * 0.68, bw = pw * 0.28, by = py + ph * 0.55;
        oval(cr, bx - bw / 2, by, bw, ph * 0.36);
        fillVertical(cr, by, by + ph * 0.36, shade(kSepia, -0.2), shade(kSepia, -0.5));
        cairo_new_path(cr);
        oval(cr, bx - bw * 0.4, by + ph * 0.02, bw * 0.8, ph * 0.09);
        source(cr, shade(kSepia, -0.65));
        cairo_fill(cr);
        // The founder beside it, holding out a steaming bottle over the bowl.
        double fx = px + pw * 0.36, top = py + ph * 0.1;
        person(cr, fx, top, ph * 0.86, true);
        // This repeats person()'s own measures, the size given above, 0.14 for the head and 1.8
        // heads for the coat's half width, and must follow them if they change. The arm starts a
        // little inside that edge in the coat's colour, so no gap shows.
        double hand = fx + ph * 0.86 * 0.14 * 1.8;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, ph * 0.05);
        cairo_move_to(cr, hand - pw * 0.03, top + ph * 0.34);
        cairo_line_to(cr, bx - bw * 0.28, by - ph * 0.06);
        source(cr, shade(kSepia, -0.55));
        cairo_stroke(cr);
        double bottleW = pw * 0.05, bottleH = ph * 0.17;
        // The bottle is centred on the arm's end and drawn after it, so it covers the hand. With
        // ph = 200 the basin's top is 110 below py, the arm ends at 98 and the bottle runs from 81
        // to 115, dipping just into the bowl's opening.
        double bottleX = bx - bw * 0.28 - bottleW / 2, bottleY = by - ph * 0.06 - bottleH * 0.5;
        rounded(cr, bottleX, bottleY, bottleW, bottleH, bottleW * 0.3);
        source(cr, Rgb{0.95, 0.93, 0.88});
        cairo_fill_preserve(cr);
        outline(cr, shade(kSepia, -0.5), std::max(1.0, bottleW * 0.08));
        steamWisps(cr, bottleX + bottleW / 2, bottleY - ph * 0.01, ph * 0.16, bottleW * 0.6);
    });
}

void founderPortrait(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    // The altar's black frame, the photo in it, a black ribbon across the top corners.
    wallShadow(cr, x, y, w, h, 3, std::max(4.0, std::min(w, h) * 0.04));
    double f = std::min(w, h) * 0.08;
    rounded(cr, x, y, w, h, 3);
    fillVertical(cr, y, y + h, Rgb{0.2, 0.18, 0.16}, Rgb{0.06, 0.05, 0.05});
    cairo_new_path(cr);
    // The photo brings its own shadow and white border inside the frame. Album mounts are left
    // out, as the ribbon takes the corners.
    photo(c, x + f, y + f, w - 2 * f, h - 2 * f, false,
          [&](double px, double py, double pw, double ph) {
              cairo_rectangle(cr, px, py, pw, ph);
              fillVertical(cr, py, py + ph, shade(kSepia, 0.45), shade(kSepia, 0.15));
              cairo_new_path(cr);
              // The bust starts at 12% of the print's height and is 105% tall, so its flat lower
              // cut falls at 117% and the print's clip hides it.
              person(cr, px + pw / 2, py + ph * 0.12, ph * 1.05, false);
          });
    // The ribbon comes last so that it lies over frame and photo. Measured along the edges it
    // spans 2.2 f to 3.2 f from the corner. The photo's corner is at 2 f on that scale and the
    // print's at about 3.26 f, so the band crosses the white border and leaves the picture free.
    for (double sx : {1.0, -1.0}) {
        double cx = sx > 0 ? x : x + w;
        poly(
            cr,
            {{cx, y + f * 2.2}, {cx, y + f * 3.2}, {cx + sx * f * 3.2, y}, {cx + sx * f * 2.2, y}});
        source(cr, Rgb{0.05, 0.05, 0.05});
        cairo_fill(cr);
    }
}

// The garden seen from the balcony above: raked gravel, stepping stones, the stone basin with
// its drain sealed with wax, and moss at the edges, by night.
void gardenBelow(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The moss, the gravel lines and the stroke widths can run over the rect's edges; the clip
    // trims them. Clipping uses up the path, hence the second rectangle for the fill.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, Rgb{0.3, 0.32, 0.34}, Rgb{0.46, 0.47, 0.47});
    cairo_new_path(cr);
    cairo_set_line_width(cr, std::max(1.0, h * 0.006));
    // Every line has the same one and a half waves, so they stay parallel. With h = 500 they are
    // 25 apart and swing 6 either way.
    for (double ly = y + h * 0.04; ly < y + h; ly += h * 0.05) {
        cairo_move_to(cr, x, ly);
        for (double lx = x; lx <= x + w; lx += w * 0.05)
            cairo_line_to(cr, lx, ly + std::sin((lx - x) / w * kPi * 3) * h * 0.012);
    }
    source(cr, Rgb{0.6, 0.6, 0.6}, 0.35);
    cairo_stroke(cr);
    // The stones climb from the lower left towards the basin, which is painted later and covers
    // the path's end. At 800 by 500 the last stone is wholly hidden.
    for (int i = 0; i < 6; ++i) {
        double sx = x + w * (0.08 + i * 0.1), sy = y + h * (0.78 - i * 0.08);
        oval(cr, sx, sy, w * 0.07, h * 0.12);
        fillVertical(cr, sy, sy + h * 0.12, Rgb{0.55, 0.54, 0.5}, Rgb{0.35, 0.34, 0.32});
        cairo_new_path(cr);
    }
    // Even turns put moss at the left edge, odd ones at the right, four each. The sideways scatter
    // of 20 is in canvas units and does not grow with the picture.
    for (int i = 0; i < 8; ++i)
        glow(cr, x + w * (i % 2 ? 0.97 : 0.02) + dice.between(-20, 20), y + h * dice.between(0, 1),
             h * 0.25, Rgb{0.2, 0.35, 0.18}, 0.6);
    // The basin, a round stone, seen from above.
    double cx = x + w * 0.7, cy = y + h * 0.45, r = std::min(w, h) * 0.3;
    // The shadow is the basin's own oval moved right and down, so only a rim of it is left once
    // the stone is filled. That agrees with the light from the upper left in the gradient and the
    // last glow.
    oval(cr, cx - r + r * 0.1, cy - r * 0.8 + r * 0.15, r * 2, r * 1.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    oval(cr, cx - r, cy - r * 0.8, r * 2, r * 1.6);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.72, 0.72, 0.68);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.42, 0.4);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    waxedBowl(cr, cx, cy, r * 0.62, r * 0.48);
    glow(cr, cx - r * 0.3, cy - r * 0.4, r, Rgb{0.7, 0.75, 1}, 0.12);
    cairo_restore(cr);
}

}  // namespace

bool drawPhoto(Canvas& c, const std::string& kind, double x, double y, double w, double h,
               Dice& dice) {
    // Names must match exactly, and an unknown one returns before anything is drawn. Only the
    // garden is handed the dice; the two photos are laid out by fixed shares of the rect.
    if (kind == "photo-basin") {
        founderAtBasin(c, x, y, w, h);
    } else if (kind == "photo-founder") {
        founderPortrait(c, x, y, w, h);
    } else if (kind == "gardenbelow") {
        gardenBelow(c, x, y, w, h, dice);
    } else {
        return false;
    }
    return true;
}

}  // namespace pictures::paint::things

namespace pictures::paint {

// Lets code outside this file draw the same bowl and wax as gardenBelow, so a change to waxedBowl
// shows in both places. rx and ry are half the bowl's width and height.
void waxedBasinTop(cairo_t* cr, double cx, double cy, double rx, double ry) {
    things::waxedBowl(cr, cx, cy, rx, ry);
}

}  // namespace pictures::paint
