// Light and shading: a body lit from above with its shadow, and the look of each material on it
// (wood grain, tiles, glass, water, a night sky, ...).
#include "tools/pictures/illustration.hpp"
#include "tools/pictures/illustration_parts.hpp"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace paint {

// Paints a body and the look of its material in cairo layers. materialOf turns a fill's name into
// the Material that shadedShape takes; shadedShape then lays down shadow, shaded body, material,
// lower shade and outline in that order, and finish picks the material's painter while the body's
// outline is the clip. Several painters overrun their rectangle or paint the entire clip, so they
// rely on that clip. The random ones draw from the caller's Dice, whose state moves on with each
// draw, so adding or dropping a draw changes what is painted after it.
void woodGrain(cairo_t* cr, double x, double y, double w, double h, Rgb base, Dice& dice,
               bool vertical) {
    cairo_set_line_width(cr, 1.2);
    // The spacing comes from the side the lines are stacked along, about 14 to that side but at
    // least 5 units apart: 280 gives 20, while 42 would give 3 and is raised to 5.
    double step = std::max(5.0, (vertical ? w : h) / 14);
    for (double t = step * 0.5; t < (vertical ? w : h); t += step * dice.between(0.6, 1.4)) {
        double wave = dice.between(2, 7), phase = dice.between(0, 6);
        cairo_new_path(cr);
        int n = 24;
        for (int i = 0; i <= n; ++i) {
            double u = i / static_cast<double>(n);
            // Two sines of different pitch share one phase, so a line bends slowly with a small
            // ripple on top. The offset stays within wave * 0.4 + 0.8, which is 3.6 for a wave of
            // 7.
            double off = std::sin(u * 6 + phase) * wave * 0.4 + std::sin(u * 17 + phase) * 0.8;
            if (vertical)
                cairo_line_to(cr, x + t + off, y + u * h);
            else
                cairo_line_to(cr, x + u * w, y + t + off);
        }
        source(cr, shade(base, -0.28), dice.between(0.18, 0.4));
        cairo_stroke(cr);
    }
    // A knot or two.
    if (w * h > 6000) {
        // The centre keeps a fifth of each side clear. The widest ring reaches 2.6 * kr, or 0.156
        // of the shorter side, so the ring outlines stay within the rectangle.
        double kx = x + dice.between(0.2, 0.8) * w, ky = y + dice.between(0.2, 0.8) * h;
        double kr = std::min(w, h) * 0.06;
        for (int i = 0; i < 3; ++i) {
            oval(cr, kx - kr * (1 + i * 0.8), ky - kr * 0.5 * (1 + i * 0.6), kr * 2 * (1 + i * 0.8),
                 kr * (1 + i * 0.6));
            source(cr, shade(base, -0.35), 0.25);
            cairo_stroke(cr);
        }
    }
}

// Gathers the lines of both directions in one path and strokes it once, so a translucent grout
// does not darken where lines cross. The tile size must be positive, since both loops advance by
// it.
void tileGrid(cairo_t* cr, double x, double y, double w, double h, double tile, Rgb grout,
              double alpha) {
    cairo_set_line_width(cr, std::max(1.0, tile * 0.07));
    source(cr, grout, alpha);
    // The half unit of slack lets the closing line through when repeated addition lands just past
    // the edge. A side of 100 with tiles of 20 gets lines at 0 to 100; a side of 130 ends at 120,
    // with a cut tile after it.
    for (double gx = x; gx <= x + w + 0.5; gx += tile) {
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (double gy = y; gy <= y + h + 0.5; gy += tile) {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    cairo_stroke(cr);
}

// Diagonal streaks of reflected light across glass.
void glassSheen(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    double d = std::min(w, h);
    for (int i = 0; i < 2; ++i) {
        double ox = x + w * (0.18 + 0.34 * i);
        double bw = d * (i == 0 ? 0.18 : 0.08);
        // Each streak leans left by half the height on its way down, so its foot can lie outside
        // the rectangle: at 100 by 100 the first runs from 18 at the top to -32 at the bottom. The
        // caller's clip trims it.
        poly(cr, {{ox, y}, {ox + bw, y}, {ox + bw - h * 0.5, y + h}, {ox - h * 0.5, y + h}});
        cairo_set_source_rgba(cr, 1, 1, 1, i == 0 ? 0.22 : 0.16);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The misted look of a mirror in a steamy room: pale blotches, clearer in the middle.
void steam(cairo_t* cr, double x, double y, double w, double h, Dice& dice) {
    for (int i = 0; i < 14; ++i) {
        // Centres fall evenly over the whole rectangle, and a radius of up to 0.45 of the shorter
        // side makes the blotches overlap and spill past the edges, where the clip cuts them.
        double cx = x + dice.next() * w, cy = y + dice.next() * h;
        glow(cr, cx, cy, std::min(w, h) * dice.between(0.2, 0.45), Rgb{1, 1, 1}, 0.22);
    }
}

// Scatters small discs of varying size and brightness. It takes four draws from the dice per star,
// so the count also decides which numbers later painting receives.
void stars(cairo_t* cr, double x, double y, double w, double h, Dice& dice, int count) {
    for (int i = 0; i < count; ++i) {
        double sx = x + dice.next() * w, sy = y + dice.next() * h;
        double r = dice.between(0.6, 1.8);
        cairo_arc(cr, sx, sy, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 0.9, dice.between(0.35, 0.9));
        cairo_fill(cr);
    }
}

void nightSky(cairo_t* cr, double x, double y, double w, double h, Dice& dice, bool moon) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, Rgb{0.03, 0.05, 0.14}, Rgb{0.1, 0.16, 0.32});
    // fillVertical keeps the path after filling, so it is dropped here before the same rectangle
    // is set up again as the clip.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The count grows with the area: 200 by 150 gives 12 + 6 = 18 stars. They keep to the upper
    // four fifths, and the roofs painted later cover those that fall low.
    stars(cr, x, y, w, h * 0.8, dice, static_cast<int>(w * h / 2500) + 6);
    if (moon) {
        double mr = std::min(w, h) * 0.09, mx = x + w * 0.74, my = y + h * 0.22;
        glow(cr, mx, my, mr * 4, Rgb{0.8, 0.85, 1}, 0.25);
        cairo_arc(cr, mx, my, mr, 0, 2 * kPi);
        source(cr, Rgb{0.98, 0.96, 0.86});
        cairo_fill(cr);
        // A second, slightly smaller disc in a night colour, shifted right and up, bites into the
        // moon and leaves a crescent. It has to follow the pale disc.
        cairo_arc(cr, mx + mr * 0.45, my - mr * 0.25, mr * 0.9, 0, 2 * kPi);
        source(cr, Rgb{0.05, 0.08, 0.18}, 0.85);
        cairo_fill(cr);
    }
    // Roof tops of the street against the sky.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    double rx = x;
    while (rx < x + w) {
        // Each roof takes 18 to 35 percent of the width, so three to six of them span the sky. The
        // last may run past the right edge, and the clip cuts it there.
        double rw = dice.between(0.18, 0.35) * w, rh = dice.between(0.12, 0.3) * h;
        // Eaves sit at 0.7 of the ridge height: with a ridge 60 above the foot they are at 42, and
        // the next roof starts from its own eaves with a vertical step.
        cairo_line_to(cr, rx, y + h - rh * 0.7);
        cairo_line_to(cr, rx + rw * 0.5, y + h - rh);
        cairo_line_to(cr, rx + rw, y + h - rh * 0.7);
        rx += rw;
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    source(cr, Rgb{0.02, 0.03, 0.07}, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

void water(cairo_t* cr, double x, double y, double w, double h, Rgb base, Dice& dice) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb deep = shade(base, -0.35), top = shade(base, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, g);
    // Paint covers the whole clip rather than the given rectangle, so the caller must have clipped
    // to the water's outline first.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Ripples: pale wavy lines, closer together further back.
    cairo_set_line_width(cr, std::max(1.0, h * 0.012));
    for (int i = 0; i < 9; ++i) {
        double t = (i + 0.5) / 9.0;
        // Squaring t packs the lines near the top: the first two lie about 0.023 of the height
        // apart, the last two about 0.19. Further down the waves also grow taller and fainter,
        // with alpha falling from 0.29 to 0.13.
        double yy = y + h * t * t * 0.95 + h * 0.03;
        double amp = 1.5 + t * h * 0.02, phase = dice.between(0, 6);
        cairo_new_path(cr);
        for (int k = 0; k <= 30; ++k) {
            double u = k / 30.0;
            cairo_line_to(cr, x + u * w, yy + std::sin(u * 14 + phase) * amp);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12 + 0.18 * (1 - t));
        cairo_stroke(cr);
    }
    // A light's reflection broken by the ripples.
    for (int i = 0; i < 6; ++i) {
        double rw = w * dice.between(0.05, 0.14), ry = y + h * dice.between(0.15, 0.6);
        // Subtracting half the width centres each patch at 45 percent of the water's width before
        // a random shift of up to 5 percent either way, so the patches form a loose column.
        oval(cr, x + w * 0.45 - rw / 2 + dice.between(-0.05, 0.05) * w, ry, rw, h * 0.02 + 2);
        cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.35);
        cairo_fill(cr);
    }
}

namespace {

// Fine brushed lines and a bright band along the top.
void brushedMetal(cairo_t* cr, double x, double y, double w, double h) {
    cairo_set_line_width(cr, 1);
    // The lines are collected and stroked together as one faint layer; the stroke also empties the
    // path before the band's rectangle is added.
    for (double ly = y; ly < y + h; ly += 3) {
        cairo_move_to(cr, x, ly);
        cairo_line_to(cr, x + w, ly);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y, w, h * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
}

// A gleam across polished brass.
void brassGleam(cairo_t* cr, double x, double y, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
    // The gleam exists only between 0.3 and 0.6 of the diagonal and peaks at 0.45. Beyond the
    // outer stops the gradient carries on fully transparent, so painting the entire clip leaves
    // the rest of the brass as it was.
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 0.85, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 0.85, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 0.85, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void fabricFolds(cairo_t* cr, double x, double y, double w, double h) {
    // Soft folds.
    int folds = std::max(2, static_cast<int>(w / 40));
    // The folds divide the width evenly, at least two of them: 200 gives five of 40, and 60 gives
    // two of 30. Each is dark at both sides and pale in the middle, so neighbouring dark sides
    // meet as a crease.
    for (int i = 0; i < folds; ++i) {
        double fx = x + w * (i + 0.5) / folds;
        cairo_pattern_t* g =
            cairo_pattern_create_linear(fx - w / folds / 2, 0, fx + w / folds / 2, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.15);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.15);
        cairo_rectangle(cr, fx - w / folds / 2, y, w / folds, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// Upholstery: a sheen and a stitched seam inside the edge.
void stitchedLeather(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill) {
    glow(cr, x + w * 0.35, y + h * 0.25, std::max(w, h) * 0.5, Rgb{1, 0.9, 0.8}, 0.22);
    cairo_set_line_width(cr, 2);
    double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    // The seam runs 8 units inside the body, and taking the same 8 off the radius keeps its
    // corners concentric with the outline: 12 becomes 4, and anything under 8 becomes a square
    // corner.
    rounded(cr, x + 8, y + 8, w - 16, h - 16, std::max(0.0, radius - 8));
    source(cr, shade(fill, -0.4), 0.7);
    cairo_stroke(cr);
    // The dash pattern is drawing state that outlasts the stroke; a count of zero makes later
    // lines solid again.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The look of the material inside the body's outline (the clip in force).
void finish(cairo_t* cr, Material mat, double x, double y, double w, double h, double radius,
            Rgb fill, Dice& dice) {
    // There is no default case, so a new Material shows nothing beyond the shaded body until it
    // gets a case here.
    switch (mat) {
        case Material::Wood:
            // Grain runs along the longer side, upright only when the body is clearly taller than
            // wide: 100 by 130 gets upright grain, 100 by 110 level grain.
            woodGrain(cr, x, y, w, h, fill, dice, h > w * 1.2);
            break;
        case Material::Glass:
            // Frosted glass with the lit bath hall behind it.
            glow(cr, x + w / 2, y + h * 0.4, std::max(w, h) * 0.6, Rgb{1, 1, 0.95}, 0.35);
            glassSheen(cr, x, y, w, h);
            break;
        case Material::Mirror:
            steam(cr, x, y, w, h, dice);
            glassSheen(cr, x, y, w, h);
            break;
        case Material::Metal:
            brushedMetal(cr, x, y, w, h);
            break;
        case Material::Brass:
            brassGleam(cr, x, y, w, h);
            break;
        case Material::Tiles:
            // Five tiles fit the shorter side, but none is smaller than 10: 200 by 100 gives tiles
            // of 20, while 40 by 30 would give 6 and gets 10.
            tileGrid(cr, x, y, w, h, std::max(10.0, std::min(w, h) / 5), shade(fill, -0.3), 0.6);
            break;
        case Material::Paper:
            for (int i = 0; i < 8; ++i)
                glow(cr, x + dice.next() * w, y + dice.next() * h, std::min(w, h) * 0.3,
                     shade(fill, -0.2), 0.08);
            break;
        case Material::Fabric:
            fabricFolds(cr, x, y, w, h);
            break;
        case Material::Water:
            cairo_translate(cr, 0, 0);
            water(cr, x, y, w, h, fill, dice);
            break;
        case Material::Night:
            // The moon appears only when both sides exceed 120, so a long narrow pane has stars
            // and roofs alone.
            nightSky(cr, x, y, w, h, dice, w > 120 && h > 120);
            break;
        case Material::Leather:
            stitchedLeather(cr, x, y, w, h, radius, fill);
            break;
        case Material::Stone:
            for (int i = 0; i < 20; ++i)
                glow(cr, x + dice.next() * w, y + dice.next() * h, std::min(w, h) * 0.2,
                     dice.next() < 0.5 ? Rgb{0, 0, 0} : Rgb{1, 1, 1}, 0.12);
            break;
        case Material::Dark:
            glow(cr, x + w * 0.3, y + h * 0.3, std::max(w, h) * 0.5, Rgb{0.5, 0.55, 0.6}, 0.15);
            break;
        case Material::Plain:
            glow(cr, x + w * 0.35, y + h * 0.25, std::max(w, h) * 0.5, Rgb{1, 1, 1}, 0.15);
            break;
    }
}

}  // namespace

void shadedShape(Canvas& canvas, double x, double y, double w, double h, double radius, bool isOval,
                 Rgb fill, Material mat, Dice& dice, Rgb stroke, double lw, bool shadow) {
    cairo_t* cr = canvas.cr();
    // The outline is needed twice, because clipping uses up the current path. Both branches start
    // a new path, so nothing left over from earlier drawing joins in.
    auto path = [&] {
        if (isOval)
            oval(cr, x, y, w, h);
        else
            rounded(cr, x, y, w, h, radius);
    };
    if (shadow && mat != Material::Water && mat != Material::Night) {
        // A body whose foot is in the lowest 30 percent of the picture counts as standing on the
        // floor; others hang on the wall. In a picture 600 high the limit is 420. Either shadow
        // goes down before the body, which then covers its inner part.
        if (y + h > canvas.height() * 0.7)
            floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.06));
        else
            wallShadow(cr, x, y, w, h, radius, std::max(4.0, std::min(w, h) * 0.06));
    }
    // The body: lit from above, darker below.
    path();
    Rgb top = shade(fill, 0.18), bottom = shade(fill, -0.22);
    if (mat == Material::Brass) top = shade(fill, 0.4), bottom = shade(fill, -0.35);
    if (mat == Material::Metal) top = shade(fill, 0.3), bottom = shade(fill, -0.3);
    fillVertical(cr, y, y + h, top, bottom);
    cairo_save(cr);
    // The clip takes the path that fillVertical preserved, so no other path may be started between
    // the fill and this line.
    cairo_clip(cr);
    finish(cr, mat, x, y, w, h, radius, fill, dice);
    // The lower edge falls into its own shade; the top edge catches the light.
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, y + h * 0.8, 0, y + h);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, edge);
    cairo_paint(cr);
    cairo_pattern_destroy(edge);
    // Lifting the clip before the outline is stroked matters: a stroke straddles its path, and the
    // clip would cut off the outer half.
    cairo_restore(cr);
    path();
    source(cr, stroke, 0.85);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    if (!isOval) {
        cairo_set_line_width(cr, 1.5);
        // The highlight covers only the straight part between the corners, just inside the
        // outline: with a line width of 2 it lies 2 units below the top. Ovals have no such
        // straight edge.
        cairo_move_to(cr, x + radius, y + lw / 2 + 1);
        cairo_line_to(cr, x + w - radius, y + lw / 2 + 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_stroke(cr);
    }
}
}  // namespace paint

Material materialOf(const std::string& fill) {
    static const std::pair<const char*, Material> table[] = {
        {"wood", Material::Wood},       {"wood2", Material::Wood},    {"frame", Material::Wood},
        {"stairs", Material::Wood},     {"door", Material::Wood},     {"fence", Material::Wood},
        {"fence2", Material::Wood},     {"altar", Material::Wood},    {"kotatsu", Material::Wood},
        {"cork", Material::Wood},       {"basket", Material::Wood},   {"bucket", Material::Wood},
        {"cardboard", Material::Paper}, {"glass", Material::Glass},   {"window", Material::Night},
        {"night", Material::Night},     {"mirror", Material::Mirror}, {"metal", Material::Metal},
        {"metal2", Material::Metal},    {"silver", Material::Metal},  {"screw", Material::Metal},
        {"safe", Material::Metal},      {"boiler", Material::Metal},  {"locker", Material::Metal},
        {"vending", Material::Metal},   {"fridge", Material::Metal},  {"tv", Material::Dark},
        {"dark", Material::Dark},       {"inside", Material::Dark},   {"brass", Material::Brass},
        {"gold", Material::Brass},      {"battery", Material::Brass}, {"tiles", Material::Tiles},
        {"tiles2", Material::Tiles},    {"paper", Material::Paper},   {"poster", Material::Paper},
        {"photo", Material::Paper},     {"clock", Material::Paper},   {"switch", Material::Paper},
        {"fuse", Material::Paper},      {"tape", Material::Paper},    {"wax", Material::Paper},
        {"towel", Material::Fabric},    {"noren", Material::Fabric},  {"staff", Material::Fabric},
        {"blue", Material::Fabric},     {"water", Material::Water},   {"water2", Material::Water},
        {"leather", Material::Leather}, {"stone", Material::Stone},   {"garden", Material::Stone},
    };
    // The name must match an entry exactly, including case, and the first match wins. Names not in
    // the table fall through to Plain, so an unknown fill still gets a simple lit look.
    for (auto& [name, m] : table)
        if (fill == name) return m;
    return Material::Plain;
}

}  // namespace pictures
