#include "tools/pictures/illustration.hpp"

#include "tools/common/map_json.hpp"
#include "tools/pictures/paint.hpp"
#include "tools/pictures/things_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace pictures {

using nlohmann::json;

namespace paint {

using tools::mapjson::number;
using tools::mapjson::textOf;

void source(cairo_t* cr, Rgb c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

void rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void oval(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, std::max(w / 2, 0.5), std::max(h / 2, 0.5));
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
    cairo_new_path(cr);
    for (auto& p : pts)
        cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
}

// A vertical gradient from top to bottom colour over [y0, y1] filling the current path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// A soft round glow: colour at the centre fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, alpha * 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A blurred shadow on the floor under an object standing at (x .. x+w, bottom).
void floorShadow(cairo_t* cr, double x, double bottom, double w, double depth) {
    double cx = x + w / 2, cy = bottom - depth * 0.1;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w * 0.62, std::max(depth, 4.0));
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.42);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// A soft drop shadow behind a shape on a wall: the shape's outline, widened and faded.
void wallShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread) {
    for (int i = 6; i >= 1; --i) {
        double s = spread * i / 6.0;
        rounded(cr, x - s * 0.5 + spread * 0.25, y - s * 0.3 + spread * 0.5, w + s, h + s, r + s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.05);
        cairo_fill(cr);
    }
}

void woodGrain(cairo_t* cr, double x, double y, double w, double h, Rgb base, Dice& dice,
               bool vertical) {
    cairo_set_line_width(cr, 1.2);
    double step = std::max(5.0, (vertical ? w : h) / 14);
    for (double t = step * 0.5; t < (vertical ? w : h); t += step * dice.between(0.6, 1.4)) {
        double wave = dice.between(2, 7), phase = dice.between(0, 6);
        cairo_new_path(cr);
        int n = 24;
        for (int i = 0; i <= n; ++i) {
            double u = i / static_cast<double>(n);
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

void tileGrid(cairo_t* cr, double x, double y, double w, double h, double tile, Rgb grout,
              double alpha) {
    cairo_set_line_width(cr, std::max(1.0, tile * 0.07));
    source(cr, grout, alpha);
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
        poly(cr, {{ox, y}, {ox + bw, y}, {ox + bw - h * 0.5, y + h}, {ox - h * 0.5, y + h}});
        cairo_set_source_rgba(cr, 1, 1, 1, i == 0 ? 0.22 : 0.16);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The misted look of a mirror in a steamy room: pale blotches, clearer in the middle.
void steam(cairo_t* cr, double x, double y, double w, double h, Dice& dice) {
    for (int i = 0; i < 14; ++i) {
        double cx = x + dice.next() * w, cy = y + dice.next() * h;
        glow(cr, cx, cy, std::min(w, h) * dice.between(0.2, 0.45), Rgb{1, 1, 1}, 0.22);
    }
}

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
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    stars(cr, x, y, w, h * 0.8, dice, static_cast<int>(w * h / 2500) + 6);
    if (moon) {
        double mr = std::min(w, h) * 0.09, mx = x + w * 0.74, my = y + h * 0.22;
        glow(cr, mx, my, mr * 4, Rgb{0.8, 0.85, 1}, 0.25);
        cairo_arc(cr, mx, my, mr, 0, 2 * kPi);
        source(cr, Rgb{0.98, 0.96, 0.86});
        cairo_fill(cr);
        cairo_arc(cr, mx + mr * 0.45, my - mr * 0.25, mr * 0.9, 0, 2 * kPi);
        source(cr, Rgb{0.05, 0.08, 0.18}, 0.85);
        cairo_fill(cr);
    }
    // Roof tops of the street against the sky.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + h);
    double rx = x;
    while (rx < x + w) {
        double rw = dice.between(0.18, 0.35) * w, rh = dice.between(0.12, 0.3) * h;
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
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Ripples: pale wavy lines, closer together further back.
    cairo_set_line_width(cr, std::max(1.0, h * 0.012));
    for (int i = 0; i < 9; ++i) {
        double t = (i + 0.5) / 9.0;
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
        oval(cr, x + w * 0.45 - rw / 2 + dice.between(-0.05, 0.05) * w, ry, rw, h * 0.02 + 2);
        cairo_set_source_rgba(cr, 1, 0.98, 0.85, 0.35);
        cairo_fill(cr);
    }
}

struct Room {
    double W, H;
    double L, R, T, F;  // the back wall's left, right, top and floor line
    double vx, vy;      // the vanishing point
};

Room roomOf(const Canvas& c) {
    double W = c.width(), H = c.height();
    return Room{W, H, W * 0.06, W * 0.94, H * 0.075, H * 0.74, W * 0.5, H * 0.42};
}

// The x on the picture's bottom edge of a floor line that leaves the back wall at x.
double floorOut(const Room& r, double x, double y) {
    double k = (y - r.vy) / (r.F - r.vy);
    return r.vx + (x - r.vx) * k;
}

void floorPlanks(cairo_t* cr, const Room& r, Rgb floor, Dice& dice, int planks) {
    poly(cr, {{r.L, r.F}, {r.R, r.F}, {r.W * 1.6, r.H}, {-r.W * 0.6, r.H}});
    fillVertical(cr, r.F, r.H, shade(floor, -0.25), shade(floor, 0.08));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = -planks; i <= planks * 2; ++i) {
        double x = r.L + (r.R - r.L) * i / planks;
        cairo_move_to(cr, x, r.F);
        cairo_line_to(cr, floorOut(r, x, r.H), r.H);
    }
    source(cr, shade(floor, -0.4), 0.55);
    cairo_stroke(cr);
    // Board ends, staggered.
    cairo_set_line_width(cr, 1.2);
    for (int i = -planks; i < planks * 2; ++i) {
        double x0 = r.L + (r.R - r.L) * i / planks, x1 = r.L + (r.R - r.L) * (i + 1) / planks;
        double t = dice.between(0.15, 0.9);
        double y = r.F + (r.H - r.F) * t * t;
        cairo_move_to(cr, floorOut(r, x0, y), y);
        cairo_line_to(cr, floorOut(r, x1, y), y);
    }
    source(cr, shade(floor, -0.45), 0.5);
    cairo_stroke(cr);
}

void floorTiles(cairo_t* cr, const Room& r, Rgb floor, int columns) {
    poly(cr, {{r.L, r.F}, {r.R, r.F}, {r.W * 1.6, r.H}, {-r.W * 0.6, r.H}});
    fillVertical(cr, r.F, r.H, shade(floor, -0.15), shade(floor, 0.12));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    double tw = (r.R - r.L) / columns;
    for (int i = -columns; i <= columns * 2; ++i) {
        double x = r.L + tw * i;
        cairo_move_to(cr, x, r.F);
        cairo_line_to(cr, floorOut(r, x, r.H), r.H);
    }
    // Rows: equal steps in depth, so they widen towards the viewer.
    double depth = 0;
    for (int k = 1; k < 40; ++k) {
        depth += tw;
        double y = r.vy + (r.F - r.vy) * (1 + depth / (r.W * 0.9));
        if (y > r.H) break;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, r.W, y);
    }
    source(cr, shade(floor, -0.35), 0.6);
    cairo_stroke(cr);
}

void tatami(cairo_t* cr, const Room& r, Rgb floor) {
    Rgb straw = Rgb{0.74, 0.72, 0.48};
    (void)floor;
    poly(cr, {{r.L, r.F}, {r.R, r.F}, {r.W * 1.6, r.H}, {-r.W * 0.6, r.H}});
    fillVertical(cr, r.F, r.H, shade(straw, -0.25), shade(straw, 0.05));
    cairo_new_path(cr);
    // Fine weave lines across, the dark cloth borders of the mats along.
    cairo_set_line_width(cr, 1);
    for (double y = r.F + 3; y < r.H; y += 4 + (y - r.F) * 0.02) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, r.W, y);
    }
    source(cr, shade(straw, -0.3), 0.3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    for (int i = -2; i <= 4; ++i) {
        double x = r.L + (r.R - r.L) * i / 2.0;
        cairo_move_to(cr, x, r.F);
        cairo_line_to(cr, floorOut(r, x, r.H), r.H);
    }
    double y = r.F + (r.H - r.F) * 0.42;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, r.W, y);
    source(cr, Rgb{0.2, 0.25, 0.18}, 0.85);
    cairo_stroke(cr);
}

void ceiling(cairo_t* cr, const Room& r, Rgb c, bool battens) {
    poly(cr, {{0, 0}, {r.W, 0}, {r.R, r.T}, {r.L, r.T}});
    fillVertical(cr, 0, r.T, shade(c, -0.35), shade(c, -0.15));
    cairo_new_path(cr);
    if (battens) {
        cairo_set_line_width(cr, 3);
        for (int i = 0; i <= 12; ++i) {
            double x = r.L + (r.R - r.L) * i / 12.0;
            cairo_move_to(cr, x, r.T);
            cairo_line_to(cr, r.vx + (x - r.vx) * (r.vy - 0) / (r.vy - r.T), 0);
        }
        source(cr, shade(c, -0.5), 0.5);
        cairo_stroke(cr);
    }
    // The cornice where the ceiling meets the back wall.
    cairo_rectangle(cr, r.L, r.T - 2, r.R - r.L, 5);
    source(cr, shade(c, -0.45));
    cairo_fill(cr);
}

void sideWalls(cairo_t* cr, const Room& r, Rgb wall) {
    poly(cr, {{0, 0}, {r.L, r.T}, {r.L, r.F}, {0, r.H * 0.86}});
    source(cr, shade(wall, -0.3));
    cairo_fill(cr);
    poly(cr, {{r.W, 0}, {r.R, r.T}, {r.R, r.F}, {r.W, r.H * 0.86}});
    source(cr, shade(wall, -0.22));
    cairo_fill(cr);
}

void skirting(cairo_t* cr, const Room& r, Rgb wood) {
    cairo_rectangle(cr, r.L, r.F - 14, r.R - r.L, 14);
    fillVertical(cr, r.F - 14, r.F, shade(wood, 0.05), shade(wood, -0.3));
    cairo_new_path(cr);
}

void lampPendant(cairo_t* cr, double cx, double cy, double size, Rgb light) {
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, cy - size * 0.4);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.9);
    cairo_stroke(cr);
    glow(cr, cx, cy + size * 0.2, size * 5, light, 0.35);
    // A paper shade, round and lit from inside.
    oval(cr, cx - size * 0.55, cy - size * 0.45, size * 1.1, size * 0.95);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx, cy, size * 0.05, cx, cy + size * 0.05, size * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.98, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 1, light.r * 0.9, light.g * 0.75, light.b * 0.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 4; ++i) {
        double yy = cy - size * 0.45 + size * 0.95 * i / 4;
        double hw =
            size * 0.55 *
            std::sqrt(1 - std::pow((yy - (cy - size * 0.45 + size * 0.475)) / (size * 0.475), 2));
        cairo_move_to(cr, cx - hw, yy);
        cairo_line_to(cr, cx + hw, yy);
    }
    cairo_set_source_rgba(cr, 0.6, 0.4, 0.2, 0.35);
    cairo_stroke(cr);
}

void bulb(cairo_t* cr, double cx, double cy, double size, Rgb light) {
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, cy - size);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.05, 0.9);
    cairo_stroke(cr);
    // The cone of light below the bulb.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy, 0, cy + size * 30);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0);
    poly(cr, {{cx - size, cy},
              {cx + size, cy},
              {cx + size * 16, cy + size * 30},
              {cx - size * 16, cy + size * 30}});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    glow(cr, cx, cy, size * 7, light, 0.5);
    cairo_arc(cr, cx, cy, size * 0.7, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 0.97, 0.85);
    cairo_fill(cr);
}

void plaster(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Dice& dice) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(wall, -0.05), shade(wall, -0.16));
    cairo_new_path(cr);
    for (int i = 0; i < 40; ++i) {
        double cx = x + dice.next() * w, cy = y + dice.next() * h;
        glow(cr, cx, cy, dice.between(10, 40),
             dice.next() < 0.5 ? shade(wall, 0.2) : shade(wall, -0.2), 0.12);
    }
}

void woodPanels(cairo_t* cr, double x, double y, double w, double h, Rgb wood, Dice& dice) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(wood, -0.05), shade(wood, -0.25));
    cairo_new_path(cr);
    double pw = w / std::max(1.0, std::round(w / 90));
    for (double px = x; px < x + w - 1; px += pw) {
        woodGrain(cr, px + 2, y, pw - 4, h, wood, dice, true);
        cairo_rectangle(cr, px, y, 2.5, h);
        source(cr, shade(wood, -0.45), 0.8);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x, y, w, 8);
    fillVertical(cr, y, y + 8, shade(wood, 0.15), shade(wood, -0.3));
    cairo_new_path(cr);
}

void wallTiles(cairo_t* cr, double x, double y, double w, double h, Rgb wall, double tile,
               Dice& dice) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(wall, 0.05), shade(wall, -0.1));
    cairo_new_path(cr);
    // Each tile a touch different, as glazed tiles are.
    for (double ty = y; ty < y + h; ty += tile)
        for (double tx = x; tx < x + w; tx += tile) {
            cairo_rectangle(cr, tx, ty, tile, tile);
            double v = dice.between(-0.04, 0.04);
            source(cr, v < 0 ? Rgb{0, 0, 0} : Rgb{1, 1, 1}, std::fabs(v));
            cairo_fill(cr);
        }
    tileGrid(cr, x, y, w, h, tile, shade(wall, -0.3), 0.55);
}

void shoji(cairo_t* cr, double x, double y, double w, double h) {
    Rgb paper{0.96, 0.93, 0.84}, wood{0.55, 0.4, 0.25};
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, paper, shade(paper, -0.12));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 4);
    double cell = w / std::max(1.0, std::round(w / 70));
    for (double gx = x; gx <= x + w + 0.5; gx += cell) {
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (double gy = y; gy <= y + h + 0.5; gy += cell * 1.4) {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    source(cr, wood, 0.9);
    cairo_stroke(cr);
    // Frame posts between the sliding panels.
    double panel = w / std::max(1.0, std::round(w / 240));
    for (double px = x; px <= x + w + 0.5; px += panel) {
        cairo_rectangle(cr, px - 6, y, 12, h);
        source(cr, shade(wood, -0.2));
        cairo_fill(cr);
    }
}

void concrete(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Dice& dice) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(wall, -0.05), shade(wall, -0.3));
    cairo_new_path(cr);
    for (int i = 0; i < 60; ++i)
        glow(cr, x + dice.next() * w, y + dice.next() * h, dice.between(6, 30),
             dice.next() < 0.5 ? Rgb{0, 0, 0} : Rgb{1, 1, 1}, 0.12);
    // Block courses.
    cairo_set_line_width(cr, 1.5);
    double course = 60;
    for (double gy = y + course; gy < y + h; gy += course) {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
        double off = std::fmod((gy - y) / course, 2) < 1 ? 0 : 60;
        for (double gx = x + off; gx < x + w; gx += 120) {
            cairo_move_to(cr, gx, gy - course);
            cairo_line_to(cr, gx, gy);
        }
    }
    source(cr, shade(wall, -0.45), 0.35);
    cairo_stroke(cr);
}

void bambooFence(cairo_t* cr, double x, double y, double w, double h, Dice& dice) {
    Rgb cane{0.62, 0.56, 0.32};
    double cw = 22;
    for (double cx = x; cx < x + w; cx += cw) {
        double top = y + dice.between(0, 12);
        cairo_rectangle(cr, cx + 1, top, cw - 2, y + h - top);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx, 0, cx + cw, 0);
        Rgb c = shade(cane, dice.between(-0.35, -0.1));
        cairo_pattern_add_color_stop_rgb(g, 0, c.r * 0.7, c.g * 0.7, c.b * 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0.4, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (double ny = top + dice.between(30, 60); ny < y + h; ny += 70) {
            cairo_rectangle(cr, cx + 1, ny, cw - 2, 3);
            source(cr, shade(cane, -0.55), 0.7);
            cairo_fill(cr);
        }
    }
    // Black cords binding the canes.
    for (double ty : {y + h * 0.25, y + h * 0.6}) {
        cairo_rectangle(cr, x, ty, w, 6);
        source(cr, Rgb{0.12, 0.1, 0.08}, 0.8);
        cairo_fill(cr);
    }
}

void gravel(cairo_t* cr, const Room& r, Rgb floor, Dice& dice) {
    poly(cr, {{-r.W, r.F}, {r.W * 2, r.F}, {r.W * 2, r.H}, {-r.W, r.H}});
    fillVertical(cr, r.F, r.H, shade(floor, -0.5), shade(floor, -0.15));
    cairo_new_path(cr);
    for (int i = 0; i < 500; ++i) {
        double t = dice.next();
        double y = r.F + (r.H - r.F) * t;
        double s = 1 + t * 4;
        oval(cr, dice.next() * r.W, y, s * 1.6, s);
        source(cr, dice.next() < 0.5 ? Rgb{0.75, 0.75, 0.7} : Rgb{0.35, 0.36, 0.3}, 0.25 + 0.3 * t);
        cairo_fill(cr);
    }
}

void shadedShape(Canvas& canvas, double x, double y, double w, double h, double radius, bool isOval,
                 Rgb fill, Material mat, Dice& dice, Rgb stroke, double lw, bool shadow) {
    cairo_t* cr = canvas.cr();
    auto path = [&] {
        if (isOval)
            oval(cr, x, y, w, h);
        else
            rounded(cr, x, y, w, h, radius);
    };
    if (shadow && mat != Material::Water && mat != Material::Night) {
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
    cairo_clip(cr);
    switch (mat) {
        case Material::Wood:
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
        case Material::Metal: {
            cairo_set_line_width(cr, 1);
            for (double ly = y; ly < y + h; ly += 3) {
                cairo_move_to(cr, x, ly);
                cairo_line_to(cr, x + w, ly);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
            cairo_stroke(cr);
            cairo_rectangle(cr, x, y, w, h * 0.12);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
            cairo_fill(cr);
            break;
        }
        case Material::Brass: {
            cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
            cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 0.85, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 0.85, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 0.85, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            break;
        }
        case Material::Tiles:
            tileGrid(cr, x, y, w, h, std::max(10.0, std::min(w, h) / 5), shade(fill, -0.3), 0.6);
            break;
        case Material::Paper:
            for (int i = 0; i < 8; ++i)
                glow(cr, x + dice.next() * w, y + dice.next() * h, std::min(w, h) * 0.3,
                     shade(fill, -0.2), 0.08);
            break;
        case Material::Fabric: {
            // Soft folds.
            int folds = std::max(2, static_cast<int>(w / 40));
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
            break;
        }
        case Material::Water:
            cairo_translate(cr, 0, 0);
            water(cr, x, y, w, h, fill, dice);
            break;
        case Material::Night:
            nightSky(cr, x, y, w, h, dice, w > 120 && h > 120);
            break;
        case Material::Leather: {
            glow(cr, x + w * 0.35, y + h * 0.25, std::max(w, h) * 0.5, Rgb{1, 0.9, 0.8}, 0.22);
            cairo_set_line_width(cr, 2);
            double dash[] = {4, 4};
            cairo_set_dash(cr, dash, 2, 0);
            rounded(cr, x + 8, y + 8, w - 16, h - 16, std::max(0.0, radius - 8));
            source(cr, shade(fill, -0.4), 0.7);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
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
    // The lower edge falls into its own shade; the top edge catches the light.
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, y + h * 0.8, 0, y + h);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, edge);
    cairo_paint(cr);
    cairo_pattern_destroy(edge);
    cairo_restore(cr);
    path();
    source(cr, stroke, 0.85);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    if (!isOval) {
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, x + radius, y + lw / 2 + 1);
        cairo_line_to(cr, x + w - radius, y + lw / 2 + 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_stroke(cr);
    }
}

// Drawn objects: the big furniture of the bathhouse that the art sets have nothing for, each
// built of shaded parts in the same light as everything else.
void panelInset(Canvas& c, double x, double y, double w, double h, Rgb wood, Dice& dice) {
    shadedShape(c, x, y, w, h, 3, false, shade(wood, -0.08), Material::Wood, dice,
                shade(wood, -0.5), 1.2, false);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x + 3, y + 3, w - 6, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
}

void latticeLines(cairo_t* cr, double x, double y, double w, double h, double cell, Rgb wood) {
    cairo_set_line_width(cr, std::max(2.0, cell * 0.1));
    for (double gx = x + cell; gx < x + w - 1; gx += cell) {
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (double gy = y + cell * 1.3; gy < y + h - 1; gy += cell * 1.3) {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    source(cr, wood, 0.9);
    cairo_stroke(cr);
}

void knob(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx + r * 0.3, cy + r * 0.4, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.4, 0.12);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void groundShadow(Canvas& c, double x, double y, double w, double h) {
    if (y + h > c.height() * 0.7) floorShadow(c.cr(), x, y + h, w * 1.08, std::max(6.0, h * 0.05));
}

void drawDoor(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
              Dice& dice) {
    cairo_t* cr = c.cr();
    Rgb frame{0.34, 0.22, 0.13};
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 2, false, frame, Material::Wood, dice, shade(frame, -0.5), 1.5,
                false);
    double fw = std::max(6.0, w * 0.05);
    double ix = x + fw, iy = y + fw, iw = w - 2 * fw, ih = h - fw;
    if (mat == Material::Glass || mat == Material::Night || mat == Material::Fabric) {
        // A pair of sliding doors: wooden frames round frosted panes with a lattice.
        Rgb wood{0.55, 0.38, 0.22};
        for (int i = 0; i < 2; ++i) {
            double px = ix + i * iw / 2, pw = iw / 2;
            shadedShape(c, px, iy, pw, ih, 2, false, wood, Material::Wood, dice, shade(wood, -0.5),
                        1.5, false);
            double m = std::max(5.0, pw * 0.09);
            double paneH = ih * 0.66;
            shadedShape(c, px + m, iy + m, pw - 2 * m, paneH - m, 1, false, fill,
                        mat == Material::Fabric ? Material::Fabric : Material::Glass, dice,
                        shade(wood, -0.4), 1.2, false);
            latticeLines(cr, px + m, iy + m, pw - 2 * m, paneH - m, (pw - 2 * m) / 3, wood);
            panelInset(c, px + m, iy + paneH + m, pw - 2 * m, ih - paneH - 2 * m, wood, dice);
            // The finger pull on the inner edge.
            double hx = i == 0 ? px + pw - m * 0.7 : px + m * 0.7;
            rounded(cr, hx - 3, iy + ih * 0.55, 6, ih * 0.08, 3);
            source(cr, Rgb{0.15, 0.1, 0.06});
            cairo_fill(cr);
        }
    } else {
        // A panelled wooden door with a brass knob.
        shadedShape(c, ix, iy, iw, ih, 2, false, fill, Material::Wood, dice, shade(fill, -0.5), 1.5,
                    false);
        double m = iw * 0.12;
        panelInset(c, ix + m, iy + m, iw - 2 * m, ih * 0.42 - m, fill, dice);
        panelInset(c, ix + m, iy + ih * 0.5, iw - 2 * m, ih * 0.5 - m, fill, dice);
        knob(cr, ix + iw - m * 0.6, iy + ih * 0.47, std::max(4.0, iw * 0.04));
    }
}

void drawLockers(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice,
                 int columns, int rows) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 3, false, shade(fill, -0.25), Material::Metal, dice,
                shade(fill, -0.6), 2, false);
    int cols = columns > 0 ? columns : std::max(1, static_cast<int>(std::round(w / (h * 0.42))));
    double g = std::max(3.0, w * 0.012);
    double cw = (w - g) / cols, ch = (h - g) / rows;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            double dx = x + g + k * cw, dy = y + g + r * ch;
            shadedShape(c, dx, dy, cw - g, ch - g, 3, false, fill, Material::Metal, dice,
                        shade(fill, -0.5), 1.2, false);
            // Vent slits, a number plate and a keyhole.
            for (int v = 0; v < 4; ++v) {
                rounded(cr, dx + cw * 0.25, dy + ch * 0.08 + v * ch * 0.035, cw * 0.45, ch * 0.015,
                        1);
                source(cr, shade(fill, -0.55), 0.8);
                cairo_fill(cr);
            }
            rounded(cr, dx + cw * 0.3, dy + ch * 0.32, cw * 0.36, ch * 0.14, 3);
            source(cr, Rgb{0.95, 0.93, 0.85});
            cairo_fill(cr);
            knob(cr, dx + cw * 0.78, dy + ch * 0.6, std::max(3.0, cw * 0.05));
            cairo_arc(cr, dx + cw * 0.78, dy + ch * 0.6, std::max(1.0, cw * 0.015), 0, 2 * kPi);
            source(cr, Rgb{0.1, 0.08, 0.05});
            cairo_fill(cr);
        }
}

void drawBench(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    double seat = h * 0.38;
    Rgb leg = shade(fill, -0.35);
    for (double lx : {x + w * 0.08, x + w * 0.86}) {
        shadedShape(c, lx, y + seat * 0.8, w * 0.06, h - seat * 0.8, 2, false, leg, Material::Wood,
                    dice, shade(leg, -0.5), 1.2, false);
    }
    cairo_rectangle(cr, x + w * 0.1, y + h * 0.72, w * 0.8, h * 0.06);
    source(cr, leg);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i)
        shadedShape(c, x, y + i * seat / 3, w, seat / 3 - 2, 3, false, fill, Material::Wood, dice,
                    shade(fill, -0.5), 1.2, false);
}

void drawChair(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    groundShadow(c, x, y, w, h);
    Material m = Material::Leather;
    // The base, the seat, the back and the two arm rests.
    shadedShape(c, x + w * 0.15, y + h * 0.86, w * 0.7, h * 0.14, 6, false, Rgb{0.2, 0.2, 0.22},
                Material::Metal, dice, Rgb{0.05, 0.05, 0.05}, 1.2, false);
    shadedShape(c, x + w * 0.12, y, w * 0.76, h * 0.62, w * 0.2, false, fill, m, dice,
                shade(fill, -0.5), 1.5, false);
    shadedShape(c, x + w * 0.08, y + h * 0.56, w * 0.84, h * 0.32, w * 0.1, false,
                shade(fill, 0.06), m, dice, shade(fill, -0.5), 1.5, false);
    for (double ax : {x, x + w * 0.8})
        shadedShape(c, ax, y + h * 0.42, w * 0.2, h * 0.4, w * 0.08, false, shade(fill, -0.1), m,
                    dice, shade(fill, -0.5), 1.5, false);
}

// A two-seat sofa in the lobby's leather: a buttoned back, two seat cushions, round arms and
// short wooden feet.
void drawSofa(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    const Material m = Material::Leather;
    const Rgb edge = shade(fill, -0.5);
    for (double fx : {x + w * 0.08, x + w * 0.88})
        shadedShape(c, fx, y + h * 0.9, w * 0.04, h * 0.1, 2, false, Rgb{0.3, 0.2, 0.12},
                    Material::Wood, dice, Rgb{0.12, 0.08, 0.05}, 1, false);
    shadedShape(c, x + w * 0.06, y, w * 0.88, h * 0.6, std::min(w, h) * 0.1, false, fill, m, dice,
                edge, 1.5, false);
    // The buttons of the back, in two rows.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            const double bx = x + w * (0.2 + i * 0.15), by = y + h * (0.16 + row * 0.2);
            cairo_arc(cr, bx, by, std::max(1.5, h * 0.014), 0, 2 * kPi);
            source(cr, shade(fill, -0.55));
            cairo_fill(cr);
        }
    for (double sx : {x + w * 0.13, x + w * 0.5})
        shadedShape(c, sx, y + h * 0.52, w * 0.37, h * 0.2, h * 0.06, false, shade(fill, 0.08), m,
                    dice, edge, 1.5, false);
    shadedShape(c, x + w * 0.1, y + h * 0.7, w * 0.8, h * 0.2, h * 0.04, false, shade(fill, -0.12),
                m, dice, edge, 1.5, false);
    for (double ax : {x, x + w * 0.86})
        shadedShape(c, ax, y + h * 0.38, w * 0.14, h * 0.52, w * 0.06, false, shade(fill, -0.05), m,
                    dice, edge, 1.5, false);
}

void drawScale(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x + w * 0.42, y + w * 0.6, w * 0.16, h - w * 0.6 - h * 0.12, 2, false,
                shade(fill, -0.1), Material::Metal, dice, shade(fill, -0.5), 1.2, false);
    shadedShape(c, x, y + h * 0.86, w, h * 0.14, 6, false, fill, Material::Metal, dice,
                shade(fill, -0.5), 1.5, false);
    // The round dial head with its ticks and needle.
    double r = w * 0.46, cx = x + w / 2, cy = y + r + 2;
    shadedShape(c, cx - r, cy - r, r * 2, r * 2, r, true, fill, Material::Metal, dice,
                shade(fill, -0.5), 1.5, false);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
    source(cr, Rgb{0.97, 0.95, 0.88});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 24; ++i) {
        double a = i * kPi / 12;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78);
    }
    source(cr, Rgb{0.2, 0.2, 0.2});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.65);
    source(cr, Rgb{0.8, 0.15, 0.1});
    cairo_stroke(cr);
}

void drawShelf(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
               Dice& dice, int boards) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // The dark inside, the uprights and the boards.
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(fill, -0.55), shade(fill, -0.45));
    cairo_new_path(cr);
    double t = std::max(6.0, std::min(w, h) * 0.05);
    for (double ux : {x, x + w - t})
        shadedShape(c, ux, y, t, h, 1, false, fill, mat, dice, shade(fill, -0.5), 1.2, false);
    for (int i = 0; i <= boards; ++i) {
        double by = y + (h - t) * i / boards;
        shadedShape(c, x, by, w, t, 1, false, fill, mat, dice, shade(fill, -0.5), 1.2, false);
        if (i < boards) {
            cairo_rectangle(cr, x + t, by + t, w - 2 * t, t * 0.8);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_fill(cr);
        }
    }
}

void drawCabinet(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
                 Dice& dice, bool drawers) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 3, false, fill, mat, dice, shade(fill, -0.5), 1.5, false);
    double m = std::max(5.0, std::min(w, h) * 0.05);
    if (drawers) {
        int n = std::max(1, static_cast<int>(std::round(h / (w * 0.35))));
        n = std::min(n, 5);
        double dh = (h - m) / n;
        for (int i = 0; i < n; ++i) {
            panelInset(c, x + m, y + m + i * dh, w - 2 * m, dh - m, fill, dice);
            rounded(cr, x + w / 2 - w * 0.1, y + m + i * dh + dh * 0.4, w * 0.2, dh * 0.12, 3);
            source(cr, Rgb{0.75, 0.6, 0.3});
            cairo_fill(cr);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            double dx = x + m + i * (w - m) / 2;
            panelInset(c, dx, y + m, (w - m) / 2 - m, h - 2 * m, fill, dice);
            knob(cr, i == 0 ? dx + (w - m) / 2 - m * 2.2 : dx + m * 1.2, y + h * 0.5,
                 std::max(3.0, w * 0.025));
        }
    }
}

void drawCounter(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
                 Dice& dice) {
    groundShadow(c, x, y, w, h);
    double top = std::max(8.0, h * 0.12);
    shadedShape(c, x + w * 0.02, y + top, w * 0.96, h - top, 2, false, shade(fill, -0.1), mat, dice,
                shade(fill, -0.5), 1.5, false);
    double pw = w * 0.96 / 4;
    for (int i = 0; i < 4; ++i)
        panelInset(c, x + w * 0.02 + i * pw + pw * 0.1, y + top + (h - top) * 0.12, pw * 0.8,
                   (h - top) * 0.76, shade(fill, -0.1), dice);
    shadedShape(c, x, y, w, top, 3, false, shade(fill, 0.1), mat, dice, shade(fill, -0.5), 1.5,
                false);
}

void drawBoiler(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, w * 0.12, false, fill, Material::Metal, dice, shade(fill, -0.6), 2,
                false);
    // Rivets along the seams and a round inspection port.
    for (double sy : {y + h * 0.2, y + h * 0.8}) {
        cairo_rectangle(cr, x, sy - 2, w, 4);
        source(cr, shade(fill, -0.5));
        cairo_fill(cr);
        for (double rx = x + w * 0.06; rx < x + w; rx += w * 0.08) {
            cairo_arc(cr, rx, sy - 7, 2.5, 0, 2 * kPi);
            source(cr, shade(fill, 0.3));
            cairo_fill(cr);
        }
    }
    double r = std::min(w, h) * 0.14;
    cairo_arc(cr, x + w * 0.5, y + h * 0.5, r, 0, 2 * kPi);
    source(cr, shade(fill, -0.6));
    cairo_fill(cr);
    glow(cr, x + w * 0.5, y + h * 0.5, r * 0.9, Rgb{1, 0.5, 0.15}, 0.5);
}

void drawFridge(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, w * 0.06, false, fill, Material::Plain, dice, shade(fill, -0.4), 1.5,
                false);
    cairo_rectangle(cr, x, y + h * 0.34, w, 3);
    source(cr, shade(fill, -0.35));
    cairo_fill(cr);
    for (double hy : {y + h * 0.12, y + h * 0.42}) {
        rounded(cr, x + w * 0.84, hy, w * 0.05, h * 0.16, 3);
        source(cr, Rgb{0.7, 0.72, 0.74});
        cairo_fill(cr);
    }
}

void drawStairs(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    const int steps = 7;
    // The landing above, dark, that the flight climbs into.
    rounded(cr, x + w * 0.2, y - h * 0.04, w * 0.6, h * 0.06, 2);
    source(cr, shade(fill, -0.75));
    cairo_fill(cr);
    auto left = [&](double t) { return x + w * 0.225 * (1 - t); };
    auto right = [&](double t) { return x + w - w * 0.225 * (1 - t); };
    for (int i = 0; i < steps; ++i) {
        // From the top (furthest, narrowest) down to the nearest step: a pale tread, then the
        // riser below it in shadow, each step meeting the next.
        double t = static_cast<double>(i) / steps;
        double sx = left(t), sw = right(t) - sx;
        double sy = y + h * t, sh = h / steps;
        shadedShape(c, sx, sy, sw, sh * 0.3, 1, false, shade(fill, 0.18), Material::Wood, dice,
                    shade(fill, -0.5), 1, false);
        shadedShape(c, sx, sy + sh * 0.3, sw, sh * 0.7, 1, false, shade(fill, -0.3 + 0.15 * t),
                    Material::Wood, dice, shade(fill, -0.55), 1, false);
    }
    // The two stringers along the sides of the flight.
    const double board = w * 0.06;
    for (int side = 0; side < 2; ++side) {
        double top = side ? right(0) : left(0), bottom = side ? right(1) : left(1);
        double d = side ? -board : board;
        poly(cr, {{top, y}, {top + d * 0.6, y}, {bottom + d, y + h}, {bottom, y + h}});
        source(cr, shade(fill, -0.45));
        cairo_fill(cr);
    }
    // A handrail on the right, on posts from the steps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double rail = h * 0.18;
    for (int k = 0; k <= 3; ++k) {
        double t = k / 3.0, px = right(t) - board * 0.5, py = y + h * t;
        cairo_move_to(cr, px, py);
        cairo_line_to(cr, px, py - rail);
        cairo_set_line_width(cr, std::max(2.0, w * 0.025));
        source(cr, shade(fill, -0.35));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, right(0) - board * 0.5, y - rail);
    cairo_line_to(cr, right(1) - board * 0.5, y + h - rail);
    cairo_set_line_width(cr, std::max(3.0, w * 0.045));
    source(cr, shade(fill, -0.1));
    cairo_stroke(cr);
}

void drawSafe(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 8, false, fill, Material::Metal, dice, shade(fill, -0.6), 2, false);
    double m = std::min(w, h) * 0.08;
    shadedShape(c, x + m, y + m, w - 2 * m, h - 2 * m, 6, false, shade(fill, 0.08), Material::Metal,
                dice, shade(fill, -0.6), 1.5, false);
    for (double hy : {y + h * 0.2, y + h * 0.75}) {
        rounded(cr, x + w - m * 0.8, hy, m * 0.5, h * 0.06, 2);
        source(cr, shade(fill, -0.5));
        cairo_fill(cr);
    }
}

void drawMural(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    wallShadow(cr, x, y, w, h, 4, std::max(4.0, std::min(w, h) * 0.03));
    cairo_save(cr);
    rounded(cr, x, y, w, h, 4);
    cairo_clip(cr);
    // The bathhouse's painted mountain: sky, the snow-capped peak, pines and waves below.
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(fill, 0.1), shade(fill, 0.45));
    cairo_new_path(cr);
    double base = y + h * 0.78, peakX = x + w * 0.5, peakY = y + h * 0.14;
    poly(cr, {{x - w * 0.1, base},
              {peakX - w * 0.06, peakY},
              {peakX + w * 0.06, peakY},
              {x + w * 1.1, base}});
    fillVertical(cr, peakY, base, Rgb{0.28, 0.4, 0.65}, Rgb{0.45, 0.58, 0.78});
    cairo_new_path(cr);
    double snow = h * 0.22;
    cairo_move_to(cr, peakX - w * 0.06, peakY);
    cairo_line_to(cr, peakX + w * 0.06, peakY);
    double sx1 = peakX + w * 0.06 + (w * 0.54) * snow / (base - peakY);
    double sx0 = peakX - w * 0.06 - (w * 0.54) * snow / (base - peakY);
    for (int i = 0; i <= 8; ++i) {
        double u = i / 8.0;
        double xx = sx1 + (sx0 - sx1) * u;
        cairo_line_to(cr, xx, peakY + snow * (i % 2 ? 0.75 : 1.0));
    }
    cairo_close_path(cr);
    source(cr, Rgb{0.98, 0.98, 1});
    cairo_fill(cr);
    // Clouds drifting across the slopes.
    for (int i = 0; i < 4; ++i) {
        double cx = x + w * dice.between(0.1, 0.9), cy = y + h * dice.between(0.35, 0.6);
        for (int k = 0; k < 3; ++k) {
            oval(cr, cx + k * w * 0.04, cy - (k % 2) * h * 0.02, w * 0.09, h * 0.06);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_fill(cr);
        }
    }
    // Sea and breaking waves.
    cairo_rectangle(cr, x, base, w, y + h - base);
    fillVertical(cr, base, y + h, Rgb{0.2, 0.45, 0.7}, Rgb{0.1, 0.3, 0.55});
    cairo_new_path(cr);
    cairo_set_line_width(cr, std::max(2.0, h * 0.012));
    for (int row = 0; row < 3; ++row) {
        double wy = base + (y + h - base) * (0.25 + row * 0.28);
        double r = w * 0.035;
        for (double wx = x - r + row * r; wx < x + w + r; wx += r * 2) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, wx, wy, r, kPi, 2 * kPi);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    rounded(cr, x, y, w, h, 4);
    source(cr, Rgb{0.3, 0.3, 0.3}, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawBath(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // The tiled tub wall, its rim, and the water in it.
    Rgb tile{0.86, 0.9, 0.9};
    shadedShape(c, x, y, w, h, 4, false, tile, Material::Tiles, dice, shade(tile, -0.4), 1.5,
                false);
    double rim = std::max(8.0, h * 0.07);
    cairo_save(cr);
    cairo_rectangle(cr, x + rim, y + rim, w - 2 * rim, h * 0.22);
    cairo_clip(cr);
    water(cr, x + rim, y + rim, w - 2 * rim, h * 0.22, fill, dice);
    cairo_restore(cr);
    shadedShape(c, x, y, w, rim, 3, false, Rgb{0.55, 0.42, 0.3}, Material::Wood, dice,
                Rgb{0.25, 0.18, 0.1}, 1.2, false);
    cairo_rectangle(cr, x + rim, y + rim + h * 0.22, w - 2 * rim, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
}

void drawBamboo(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    bambooFence(cr, x, y, w, h, dice);
    cairo_restore(cr);
}

void drawGate(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // Two posts, a cross beam, and a leaf of split bamboo between.
    Rgb post = shade(fill, -0.2);
    double pw = std::max(8.0, w * 0.1);
    drawBamboo(c, x + pw, y + h * 0.12, w - 2 * pw, h * 0.88, dice);
    for (double px : {x, x + w - pw})
        shadedShape(c, px, y, pw, h, 2, false, post, Material::Wood, dice, shade(post, -0.5), 1.5,
                    false);
    shadedShape(c, x - pw * 0.4, y, w + pw * 0.8, h * 0.08, 2, false, post, Material::Wood, dice,
                shade(post, -0.5), 1.5, false);
    knob(cr, x + w - pw * 1.6, y + h * 0.55, std::max(3.0, w * 0.03));
}

void drawStoneLantern(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    groundShadow(c, x, y, w, h);
    cairo_t* cr = c.cr();
    double cx = x + w / 2;
    // Base, post, the fire box, and the wide cap with a knob on top.
    shadedShape(c, x + w * 0.1, y + h * 0.88, w * 0.8, h * 0.12, 4, false, fill, Material::Stone,
                dice, shade(fill, -0.5), 1.2, false);
    shadedShape(c, cx - w * 0.14, y + h * 0.5, w * 0.28, h * 0.4, 3, false, fill, Material::Stone,
                dice, shade(fill, -0.5), 1.2, false);
    shadedShape(c, x + w * 0.12, y + h * 0.42, w * 0.76, h * 0.09, 3, false, fill, Material::Stone,
                dice, shade(fill, -0.5), 1.2, false);
    shadedShape(c, x + w * 0.2, y + h * 0.22, w * 0.6, h * 0.2, 3, false, fill, Material::Stone,
                dice, shade(fill, -0.5), 1.2, false);
    // Never lit: the fire box's window is a dark hollow in the stone.
    rounded(cr, cx - w * 0.12, y + h * 0.26, w * 0.24, h * 0.12, 2);
    fillVertical(cr, y + h * 0.26, y + h * 0.38, Rgb{0.05, 0.05, 0.06}, shade(fill, -0.7));
    cairo_new_path(cr);
    poly(cr, {{x, y + h * 0.22},
              {cx - w * 0.1, y + h * 0.08},
              {cx + w * 0.1, y + h * 0.08},
              {x + w, y + h * 0.22}});
    fillVertical(cr, y + h * 0.08, y + h * 0.22, shade(fill, 0.15), shade(fill, -0.3));
    cairo_new_path(cr);
    cairo_arc(cr, cx, y + h * 0.06, w * 0.07, 0, 2 * kPi);
    source(cr, shade(fill, -0.1));
    cairo_fill(cr);
}

void drawStoneBasin(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // A round stone with a bowl cut in its top, its drain sealed with wax.
    shadedShape(c, x, y + h * 0.15, w, h * 0.85, std::min(w, h * 0.85) / 2, true, fill,
                Material::Stone, dice, shade(fill, -0.5), 1.5, false);
    double bx = x + w * 0.16, by = y + h * 0.2, bw = w * 0.68, bh = h * 0.26;
    oval(cr, bx - 4, by - 3, bw + 8, bh + 6);
    source(cr, shade(fill, -0.45));
    cairo_fill(cr);
    waxedBasinTop(cr, bx + bw / 2, by + bh / 2, bw / 2, bh / 2);
}

void drawObject(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                Rgb fill, Material mat, Dice& dice, Rgb stroke) {
    if (kind == "door")
        drawDoor(c, x, y, w, h, fill, mat, dice);
    else if (kind == "lockers")
        drawLockers(c, x, y, w, h, fill, dice, 0, 2);
    else if (kind == "locker")
        drawLockers(c, x, y, w, h, fill, dice, 1, 1);
    else if (kind == "bamboo")
        drawBamboo(c, x, y, w, h, dice);
    else if (kind == "gate")
        drawGate(c, x, y, w, h, fill, dice);
    else if (kind == "stonelantern")
        drawStoneLantern(c, x, y, w, h, fill, dice);
    else if (kind == "stonebasin")
        drawStoneBasin(c, x, y, w, h, fill, dice);
    else if (kind == "mural")
        drawMural(c, x, y, w, h, fill, dice);
    else if (kind == "bath")
        drawBath(c, x, y, w, h, fill, dice);
    else if (kind == "sofa")
        drawSofa(c, x, y, w, h, fill, dice);
    else if (kind == "bench")
        drawBench(c, x, y, w, h, fill, dice);
    else if (kind == "chair")
        drawChair(c, x, y, w, h, fill, dice);
    else if (kind == "scale")
        drawScale(c, x, y, w, h, fill, dice);
    else if (kind == "shelf")
        drawShelf(c, x, y, w, h, fill, mat, dice, std::max(1, static_cast<int>(h / 90)));
    else if (kind == "drawers" || kind == "wardrobe")
        drawCabinet(c, x, y, w, h, fill, mat, dice, kind == "drawers");
    else if (kind == "counter")
        drawCounter(c, x, y, w, h, fill, mat, dice);
    else if (kind == "boiler")
        drawBoiler(c, x, y, w, h, fill, dice);
    else if (kind == "fridge")
        drawFridge(c, x, y, w, h, fill, dice);
    else if (kind == "stairs")
        drawStairs(c, x, y, w, h, fill, dice);
    else if (kind == "safe")
        drawSafe(c, x, y, w, h, fill, dice);
    else if (!drawThing(c, kind, x, y, w, h, fill, dice))
        shadedShape(c, x, y, w, h, 6, false, fill, mat, dice, stroke, 1.6);
}

}  // namespace paint

using namespace paint;

double writingSize(const std::string& label, double height) {
    double size = std::clamp(height * 0.38, 14.0, 40.0);
    // Digits and symbols a puzzle may need stay readable on a phone.
    bool clue = label.find_first_of("0123456789+-=#%") != std::string::npos;
    return clue ? std::max(size, kClueCanvasPixels) : size;
}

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
    for (auto& [name, m] : table)
        if (fill == name) return m;
    return Material::Plain;
}

bool isDrawnKind(const std::string& kind) {
    static const char* const kFurniture[] = {
        "door",    "lockers",      "locker",     "bench",  "bath",   "mural", "bamboo",
        "gate",    "stonelantern", "stonebasin", "chair",  "scale",  "shelf", "wardrobe",
        "drawers", "counter",      "boiler",     "fridge", "stairs", "safe",  "sofa"};
    for (const char* k : kFurniture)
        if (kind == k) return true;
    const auto& things = paint::thingKinds();
    return std::find(things.begin(), things.end(), kind) != things.end();
}

std::vector<std::string> drawnKindProblems(const json& art) {
    std::vector<std::string> out;
    const json& props = member(art, "props");
    if (!props.is_object()) return out;
    for (auto& [name, entry] : props.items())
        for (const char* field : {"draw", "closeup", "writing"})
            if (std::string kind = textOf(entry, field);
                entry.contains(field) && !isDrawnKind(kind))
                out.push_back("art.json, prop \"" + name + "\": \"" + field +
                              "\": no drawn thing \"" + kind + "\"");
    return out;
}

std::vector<std::string> drawnKindProblems(const json& props, const std::string& where) {
    std::vector<std::string> out;
    if (!props.is_array()) return out;
    for (std::size_t i = 0; i < props.size(); ++i)
        if (const json& p = props[i];
            p.is_object() && p.contains("draw") && !isDrawnKind(textOf(p, "draw")))
            out.push_back(where + ", prop " + std::to_string(i) + ": \"draw\": no drawn thing \"" +
                          textOf(p, "draw") + "\"");
    return out;
}

std::vector<std::string> labelProblems(const json& props, const std::string& where) {
    std::vector<std::string> out;
    if (!props.is_array()) return out;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const json& p = props[i];
        if (!p.is_object() || !p.contains("label")) continue;
        if (textOf(p, "kind") == "writing") continue;
        out.push_back(where + ", prop " + std::to_string(i) + " (\"" + textOf(p, "name") +
                      "\"): \"label\" is only for props of kind \"writing\"");
    }
    return out;
}

namespace {
const std::pair<const char*, ColourPattern> kColourPatterns[] = {
    {"solid", ColourPattern::Solid},
    {"stripes", ColourPattern::Stripes},
    {"dots", ColourPattern::Dots},
    {"outline", ColourPattern::Outline}};

// Text in one of the colour patterns: the letters' path filled with the colour, then light
// stripes or dots laid inside it, or hollow: light with a thick line of the colour round it.
void patternedText(cairo_t* cr, const std::string& s, double cx, double cy, double size,
                   double maxWidth, Rgb colour, ColourPattern pattern) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t e;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, s.c_str(), &e);
        if (maxWidth <= 0 || e.width <= maxWidth || size <= 8) break;
        size *= 0.92;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    source(cr, colour);
    if (pattern == ColourPattern::Outline) {
        // Hollow letters: light inside a thick line of the colour.
        cairo_set_source_rgb(cr, 1, 0.98, 0.92);
        cairo_fill_preserve(cr);
        source(cr, colour);
        cairo_set_line_width(cr, std::max(2.0, size * 0.06));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    double x0 = cx - e.width / 2 - size * 0.1, x1 = cx + e.width / 2 + size * 0.1;
    double y0 = cy - e.height / 2 - size * 0.1, y1 = cy + e.height / 2 + size * 0.1;
    cairo_set_source_rgba(cr, 1, 0.98, 0.92, 0.85);
    if (pattern == ColourPattern::Stripes) {
        double step = std::max(4.0, size * 0.13);
        for (double y = y0 + step / 2; y < y1; y += step)
            cairo_rectangle(cr, x0, y, x1 - x0, step * 0.38);
        cairo_fill(cr);
    } else if (pattern == ColourPattern::Dots) {
        double step = std::max(5.0, size * 0.15);
        for (double y = y0 + step / 2; y < y1; y += step)
            for (double x = x0 + step / 2; x < x1; x += step) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, step * 0.24, 0, 2 * kPi);
            }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}
}  // namespace

bool colourPatternOf(const std::string& name, ColourPattern& out) {
    for (auto& [n, p] : kColourPatterns)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

bool isColourful(Rgb c) {
    double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0.25 && (hi - lo) / hi > 0.35;
}

std::vector<std::string> colourClueProblems(const json& props, const Palette& palette,
                                            const json& art, const std::string& where) {
    std::vector<std::string> out;
    if (!props.is_array()) return out;
    const json& patterns = member(art, "colourPatterns");
    std::map<std::string, std::string> colourOfPattern;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const json& p = props[i];
        if (!p.is_object() || !p.contains("text")) continue;
        std::string fill = textOf(p, "fill");
        if (!isColourful(palette.get(member(p, "fill"), Rgb{0.15, 0.15, 0.15}))) continue;
        std::string name = textOf(patterns, fill.c_str());
        ColourPattern pattern;
        std::string prop =
            where + ", prop " + std::to_string(i) + " (\"" + textOf(p, "text") + "\")";
        if (name.empty()) {
            out.push_back(prop + ": the colour \"" + fill +
                          "\" has no pattern in art.json's colourPatterns");
            continue;
        }
        if (!colourPatternOf(name, pattern)) {
            out.push_back(prop + ": art.json's colourPatterns give \"" + fill +
                          "\" the unknown pattern \"" + name + "\"");
            continue;
        }
        auto [it, fresh] = colourOfPattern.emplace(name, fill);
        if (!fresh && it->second != fill)
            out.push_back(prop + ": \"" + fill + "\" and \"" + it->second +
                          "\" share the pattern \"" + name + "\"");
    }
    return out;
}

Illustrator::Illustrator(const json& art, const Palette& palette, ArtSets& sets)
    : m_art(art), m_palette(palette), m_sets(sets) {}

std::string Illustrator::style(const std::string& placeName) const {
    return textOf(member(member(m_art, "places"), placeName), "style");
}

void Illustrator::room(Canvas& canvas, const std::string& placeName, const json& place, bool wide,
                       int seed) const {
    cairo_t* cr = canvas.cr();
    Dice dice(static_cast<std::uint32_t>(seed));
    Rgb wall = m_palette.get(member(place, "wall"), Rgb{0.9, 0.88, 0.82});
    Rgb floor = m_palette.get(member(place, "floor"), Rgb{0.55, 0.45, 0.35});
    Rgb accent = m_palette.get(member(place, "accent"), Rgb{0.4, 0.3, 0.2});
    const std::string s = style(placeName);
    double W = canvas.width(), H = canvas.height();
    Room r = roomOf(canvas);
    if (!wide) {
        // Close up, the wall fills the view.
        if (s == "tiles")
            wallTiles(cr, 0, 0, W, H, wall, 60, dice);
        else if (s == "garden") {
            nightSky(cr, 0, 0, W, H * 0.45, dice, false);
            bambooFence(cr, 0, H * 0.35, W, H * 0.65, dice);
        } else if (s == "concrete")
            concrete(cr, 0, 0, W, H, wall, dice);
        else if (s == "shoji")
            shoji(cr, 0, 0, W, H);
        else if (s == "panels") {
            plaster(cr, 0, 0, W, H * 0.55, wall, dice);
            woodPanels(cr, 0, H * 0.55, W, H * 0.45, accent, dice);
        } else {
            plaster(cr, 0, 0, W, H, wall, dice);
            for (double px : {W * 0.04, W * 0.9}) {
                cairo_rectangle(cr, px, 0, W * 0.06, H);
                fillVertical(cr, 0, H, shade(accent, 0.1), shade(accent, -0.2));
                cairo_new_path(cr);
                woodGrain(cr, px, 0, W * 0.06, H, accent, dice, true);
            }
        }
        return;
    }
    if (s == "garden") {
        nightSky(cr, 0, 0, W, r.F * 0.6, dice, true);
        bambooFence(cr, 0, r.F * 0.45, W, r.F * 0.55 + 2, dice);
        gravel(cr, r, floor, dice);
        return;
    }
    if (s == "tiles") {
        wallTiles(cr, r.L, r.T, r.R - r.L, r.F - r.T, wall, 45, dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, shade(wall, -0.1), false);
        floorTiles(cr, r, floor, 16);
    } else if (s == "concrete") {
        concrete(cr, r.L, r.T, r.R - r.L, r.F - r.T, wall, dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, shade(wall, -0.2), false);
        // Pipes along the top of the back wall.
        for (int i = 0; i < 2; ++i) {
            double py = r.T + 20 + i * 34;
            cairo_rectangle(cr, r.L, py, r.R - r.L, 22);
            fillVertical(cr, py, py + 22, Rgb{0.55, 0.5, 0.45}, Rgb{0.25, 0.22, 0.2});
            cairo_new_path(cr);
        }
        floorTiles(cr, r, floor, 6);
    } else if (s == "shoji") {
        shoji(cr, r.L, r.T, r.R - r.L, (r.F - r.T) * 0.78);
        plaster(cr, r.L, r.T + (r.F - r.T) * 0.78, r.R - r.L, (r.F - r.T) * 0.22, wall, dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, Rgb{0.6, 0.45, 0.3}, true);
        tatami(cr, r, floor);
        skirting(cr, r, accent);
    } else if (s == "panels") {
        double split = r.T + (r.F - r.T) * 0.52;
        plaster(cr, r.L, r.T, r.R - r.L, split - r.T, wall, dice);
        woodPanels(cr, r.L, split, r.R - r.L, r.F - split, shade(accent, 0.35), dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, Rgb{0.55, 0.4, 0.26}, true);
        floorPlanks(cr, r, floor, dice, 9);
    } else {
        plaster(cr, r.L, r.T, r.R - r.L, r.F - r.T, wall, dice);
        // Dark wooden posts and a beam frame the plaster.
        for (double px : {r.L + 4.0, r.R - 34.0, r.vx - 15}) {
            cairo_rectangle(cr, px, r.T, 30, r.F - r.T);
            fillVertical(cr, r.T, r.F, shade(accent, 0.1), shade(accent, -0.25));
            cairo_new_path(cr);
            woodGrain(cr, px, r.T, 30, r.F - r.T, accent, dice, true);
        }
        cairo_rectangle(cr, r.L, r.T, r.R - r.L, 26);
        fillVertical(cr, r.T, r.T + 26, shade(accent, 0.1), shade(accent, -0.3));
        cairo_new_path(cr);
        sideWalls(cr, r, wall);
        ceiling(cr, r, Rgb{0.5, 0.38, 0.26}, true);
        floorPlanks(cr, r, floor, dice, 10);
    }
    if (s != "tiles") skirting(cr, r, accent);
}

void Illustrator::table(Canvas& canvas) const {
    cairo_t* cr = canvas.cr();
    double W = canvas.width(), H = canvas.height();
    Dice dice(7);
    Rgb wood{0.42, 0.27, 0.16};
    cairo_rectangle(cr, 0, 0, W, H);
    fillVertical(cr, 0, H, shade(wood, -0.2), shade(wood, 0.05));
    cairo_new_path(cr);
    double plank = H / 5;
    for (int i = 0; i < 5; ++i) {
        woodGrain(cr, 0, i * plank, W, plank, wood, dice, false);
        cairo_rectangle(cr, 0, i * plank, W, 2.5);
        source(cr, shade(wood, -0.5), 0.8);
        cairo_fill(cr);
    }
    // A cloth laid on the table, lit from above.
    rounded(cr, W * 0.05, H * 0.09, W * 0.9, H * 0.86, 24);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    rounded(cr, W * 0.04, H * 0.08, W * 0.9, H * 0.86, 24);
    fillVertical(cr, H * 0.08, H * 0.94, Rgb{0.95, 0.92, 0.84}, Rgb{0.85, 0.8, 0.7});
    cairo_new_path(cr);
}

void Illustrator::light(Canvas& canvas, const std::string& placeName, bool wide) const {
    cairo_t* cr = canvas.cr();
    double W = canvas.width(), H = canvas.height();
    const std::string s = style(placeName);
    Rgb warm{1, 0.8, 0.5};
    if (wide) {
        Room r = roomOf(canvas);
        if (s == "concrete")
            bulb(cr, W * 0.5, r.T + 40, 9, Rgb{1, 0.75, 0.4});
        else if (s == "garden") {
            glow(cr, W * 0.5, H * 0.3, W * 0.6, Rgb{0.6, 0.7, 1}, 0.08);
        } else if (s == "tiles") {
            for (double lx : {W * 0.25, W * 0.75}) {
                glow(cr, lx, r.T + 10, W * 0.35, Rgb{1, 0.95, 0.8}, 0.35);
                oval(cr, lx - 40, r.T - 14, 80, 24);
                source(cr, Rgb{1, 0.98, 0.9});
                cairo_fill(cr);
            }
            // Steam hangs in the warm air.
            Dice dice(3);
            for (int i = 0; i < 10; ++i)
                glow(cr, dice.next() * W, H * dice.between(0.05, 0.5), W * 0.25, Rgb{1, 1, 1}, 0.1);
        } else {
            lampPendant(cr, W * 0.5, r.T + 55, 46, warm);
        }
    }
    // The corners fall into shadow, drawing the eye to the middle.
    double cx = W / 2, cy = H * 0.45;
    cairo_pattern_t* v =
        cairo_pattern_create_radial(cx, cy, std::min(W, H) * 0.35, cx, cy, std::hypot(W, H) * 0.62);
    double dark = s == "concrete" || s == "garden" ? 0.55 : 0.38;
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.02, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.02, dark);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

namespace {

// A render of the 3D set is lit evenly, from the front. In a room it takes the room's light
// instead (the image's transform is in force, the image its own mask): tinted by the place's
// lamps (warm paper lamps, the bath hall's cool daylight, the boiler room's bare bulb, moonlight
// outside) and lit from above, its foot in shade. Mild enough that a thing keeps the colours it
// has in its icon and close-up (a golden duck stays gold).
void inPlaceLight(cairo_t* cr, cairo_surface_t* img, const std::string& style) {
    Rgb tint{1, 0.95, 0.86};  // the paper lamps of the changing room, lobby and flat
    double foot = 0.82;
    if (style == "tiles") {
        tint = Rgb{0.96, 0.99, 1}, foot = 0.86;
    } else if (style == "concrete") {
        tint = Rgb{1, 0.9, 0.78}, foot = 0.74;
    } else if (style == "garden") {
        tint = Rgb{0.9, 0.93, 1}, foot = 0.76;
    }
    const double ih = cairo_image_surface_get_height(img);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, ih);
    cairo_pattern_add_color_stop_rgb(g, 0, tint.r, tint.g, tint.b);
    cairo_pattern_add_color_stop_rgb(g, 1, tint.r * foot, tint.g * foot, tint.b * foot);
    cairo_set_source(cr, g);
    cairo_mask_surface(cr, img, 0, 0);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

bool Illustrator::artProp(Canvas& canvas, const json& art, double x, double y, double w, double h,
                          const std::string& placeName) const {
    cairo_t* cr = canvas.cr();
    std::string render = textOf(art, "render"), iconName = textOf(art, "icon");
    double box = std::min(w, h) * number(art, "scale", 1.0);
    if (box < 4) return false;
    Surface owned;
    cairo_surface_t* img = nullptr;
    // The 3D render while it is shown no larger than it is; the SVG icon, drawn at the size it
    // is shown, for anything bigger.
    cairo_surface_t* r3 = render.empty() ? nullptr : m_sets.render(render);
    if (r3 && box <= cairo_image_surface_get_width(r3)) {
        img = r3;
    } else if (!iconName.empty()) {
        owned = m_sets.icon(iconName, static_cast<int>(std::ceil(box)));
        img = owned.get();
    } else if (r3) {
        img = r3;
        box = cairo_image_surface_get_width(r3);
    }
    if (!img) return false;
    // A thing made of a metal the render is not (a golden duck, a silver key): its own copy,
    // recast in that metal.
    if (std::string metal = textOf(art, "tint"); !metal.empty()) {
        Surface again = recast(img, metal);
        if (!again && metal[0] == '#') {
            // A colour of the palette's kind: the render takes its hue, kept bright enough to
            // show the render's shading.
            Rgb c = m_palette.get(json(metal), Rgb{0.5, 0.5, 0.5});
            double top = std::max({c.r, c.g, c.b, 0.01});
            again = recastIn(img, c.r / top * 0.8, c.g / top * 0.8, c.b / top * 0.8);
        }
        if (again) {
            owned = std::move(again);
            img = owned.get();
        }
    }
    double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    double scale = box / std::max(iw, ih);
    if (scale > 1.001)
        m_blurred.push_back((render.empty() ? iconName : render) + " shown at " +
                            std::to_string(scale) + "x its pixels");
    double dw = iw * scale, dh = ih * scale;
    double dx = x + (w - dw) / 2, dy = y + h - dh;  // standing on the rect's bottom
    if (textOf(art, "align") == "centre") dy = y + (h - dh) / 2;
    floorShadow(cr, dx + dw * 0.1, dy + dh * 0.98, dw * 0.8, dh * 0.07);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    if (!placeName.empty()) inPlaceLight(cr, img, style(placeName));
    cairo_restore(cr);
    return true;
}

void Illustrator::prop(Canvas& canvas, const json& p, const Frame& f, bool inView,
                       const std::string& placeName) const {
    if (!p.is_object()) return;
    cairo_t* cr = canvas.cr();
    const Rgb grey{0.6, 0.6, 0.6};
    std::string fillName = textOf(p, "fill");
    Rgb fill = m_palette.get(member(p, "fill"), grey);
    Material mat = materialOf(fillName);
    double r[4];
    auto px = [&](double v) { return f.ox + v * f.scale; };
    auto py = [&](double v) { return f.oy + v * f.scale; };
    Dice dice(static_cast<std::uint32_t>(std::hash<std::string>{}(p.dump())));
    bool isRect = p.contains("rect") && readRect(p["rect"], r);
    bool isOval = !isRect && p.contains("oval") && readRect(p["oval"], r);
    if (isRect || isOval) {
        double x = px(r[0]), y = py(r[1]), w = r[2] * f.scale, h = r[3] * f.scale;
        if (w <= 0 || h <= 0) return;
        // A prop the art list draws from an art set, or as one of the drawn things. Writing
        // (a tag, a sign) takes only what the list names for writing of that name; a close-up
        // may draw its thing otherwise than the room views do.
        const json& listed = member(member(m_art, "props"), textOf(p, "name"));
        static const json kNone;
        const bool writing = textOf(p, "kind") == "writing";
        json own;
        if (std::string kind = textOf(listed, writing  ? "writing"
                                              : inView ? ""
                                                       : "closeup");
            !kind.empty())
            own = json{{"draw", kind}};
        // A thing with no name of its own (the board a key hangs on) names what it is drawn as.
        if (std::string kind = textOf(p, "draw"); !kind.empty()) own = json{{"draw", kind}};
        const json& art = !own.is_null()                                            ? own
                          : writing || (!inView && member(listed, "views") == true) ? kNone
                                                                                    : listed;
        if (art.is_object()) {
            // A render shown in silver or gold (a key on the key board) takes that metal.
            if (!art.contains("tint") && (fillName == "silver" || fillName == "gold")) {
                json metal = art;
                metal["tint"] = fillName;
                if (artProp(canvas, metal, x, y, w, h, placeName)) return;
            } else if (artProp(canvas, art, x, y, w, h, placeName)) {
                return;
            }
        }
        double radius = isOval ? std::min(w, h) / 2 : std::max(number(p, "r", 6) * f.scale, 3.0);
        Rgb stroke = m_palette.get(member(p, "stroke"), shade(fill, -0.5));
        double lw = p.contains("stroke") ? std::max(3.0, 14 * f.scale) : 1.6;
        std::string drawn = textOf(art, "draw");
        if (!drawn.empty())
            drawObject(canvas, drawn, x, y, w, h, fill, mat, dice, stroke);
        else
            shadedShape(canvas, x, y, w, h, radius, isOval, fill, mat, dice, stroke, lw);
        // Writing on the thing itself: ink on paper, paint on the rest. Words are set by the
        // game in the player's language over the picture; digits and symbols are drawn here.
        std::string label = textOf(p, "label");
        if (!label.empty() && !tools::mapjson::isWords(label) && textOf(p, "kind") == "writing") {
            double size = writingSize(label, h);
            Rgb ink = contrast(fill);
            if (ink.r > 0.5)
                ink = Rgb{0.98, 0.96, 0.9};
            else
                ink = Rgb{0.14, 0.12, 0.1};
            canvas.text(label, x + w / 2, y + h / 2, size, ink, true, std::max(w * 0.9, 30.0));
        }
    } else if (auto ln = p.find("line"); ln != p.end() && readRect(*ln, r)) {
        Rgb stroke = m_palette.get(member(p, "stroke"), fill);
        double width = std::max(1.0, number(p, "width", 12) * f.scale);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, px(r[0]) + width * 0.4, py(r[1]) + width * 0.6);
        cairo_line_to(cr, px(r[2]) + width * 0.4, py(r[3]) + width * 0.6);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_move_to(cr, px(r[0]), py(r[1]));
        cairo_line_to(cr, px(r[2]), py(r[3]));
        source(cr, stroke);
        cairo_stroke(cr);
        cairo_move_to(cr, px(r[0]), py(r[1]) - width * 0.2);
        cairo_line_to(cr, px(r[2]), py(r[3]) - width * 0.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
        cairo_set_line_width(cr, width * 0.3);
        cairo_stroke(cr);
    } else if (auto pl = p.find("poly"); pl != p.end() && pl->is_array()) {
        cairo_new_path(cr);
        double y0 = 1e9, y1 = -1e9;
        for (auto& q : *pl)
            if (q.is_array() && q.size() == 2 && q[0].is_number() && q[1].is_number()) {
                double yy = py(q[1].get<double>());
                cairo_line_to(cr, px(q[0].get<double>()), yy);
                y0 = std::min(y0, yy), y1 = std::max(y1, yy);
            }
        cairo_close_path(cr);
        if (y1 > y0) fillVertical(cr, y0, y1, shade(fill, 0.15), shade(fill, -0.2));
        cairo_new_path(cr);
    } else if (auto tx = p.find("text"); tx != p.end() && tx->is_string() &&
                                         !tools::mapjson::isWords(tx->get<std::string>())) {
        auto at = p.find("at");
        if (at == p.end() || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() ||
            !(*at)[1].is_number())
            return;
        Rgb colour = m_palette.get(member(p, "fill"), Rgb{0.15, 0.15, 0.15});
        ColourPattern pattern = ColourPattern::Solid;
        colourPatternOf(textOf(member(m_art, "colourPatterns"), fillName.c_str()), pattern);
        double x = px((*at)[0].get<double>()), y = py((*at)[1].get<double>());
        double size = number(p, "size", 80) * f.scale;
        if (pattern == ColourPattern::Solid)
            canvas.text(tx->get<std::string>(), x, y, size, colour, true, canvas.width() * 0.95);
        else
            patternedText(cr, tx->get<std::string>(), x, y, size, canvas.width() * 0.95, colour,
                          pattern);
    }
}

void Illustrator::props(Canvas& canvas, const json& props, const Frame& frame, bool inView,
                        const std::string& placeName) const {
    if (!props.is_array()) return;
    for (auto& p : props)
        prop(canvas, p, frame, inView, placeName);
}

bool Illustrator::icon(Canvas& canvas, const std::string& closeup) const {
    const json& art = member(member(m_art, "icons"), closeup);
    if (!art.is_object()) return false;
    double W = canvas.width(), H = canvas.height();
    // A soft tile behind the object, so every icon reads as one set.
    cairo_t* cr = canvas.cr();
    rounded(cr, 6, 6, W - 12, H - 12, 18);
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H * 0.4, 4, W / 2, H / 2, W * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.99, 0.97, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.78, 0.64);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    double pad = W * 0.12;
    // A pair (two batteries): the render twice, one behind and beside the other.
    if (number(art, "count", 1) >= 2) {
        double side = (W - 2 * pad) * 0.72;
        bool a = artProp(canvas, art, pad, pad, side, side);
        bool b = artProp(canvas, art, W - pad - side, H - pad - side, side, side);
        return a && b;
    }
    return artProp(canvas, art, pad, pad, W - 2 * pad, H - 2 * pad);
}

}  // namespace pictures
