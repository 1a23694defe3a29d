#include "tools/pictures/screens_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/pictures/paint.hpp"

namespace pictures {

using namespace paint;

namespace {

// An icon of the SVG set laid at (x, y) in a size x size square; nothing when the set lacks it.
void placeIcon(Canvas& c, ArtSets& sets, const char* name, double x, double y, int size,
               double alpha = 1) {
    Surface icon = sets.icon(name, size);
    if (!icon) return;
    cairo_t* cr = c.cr();
    cairo_set_source_surface(cr, icon.get(), x, y);
    cairo_paint_with_alpha(cr, alpha);
}

// Text with a dark outline and a soft glow, centred on (cx, cy).
void strongText(Canvas& c, const std::string& s, double cx, double cy, double size,
                const char* family, Rgb fill, Rgb edge) {
    cairo_t* cr = c.cr();
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
    // A row of soft glows along the line, each within the picture's height so none is cut off.
    double radius = std::min(cx, cy) * 0.95;
    int glows = std::max(1, static_cast<int>(e.width / radius));
    for (int i = 0; i < glows; ++i)
        glow(cr, cx - e.width / 2 + (i + 0.5) * e.width / glows, cy, radius, Rgb{1, 0.8, 0.45},
             0.25 / std::sqrt(static_cast<double>(glows)));
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    cairo_set_line_width(cr, size * 0.12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    source(cr, edge);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + e.y_bearing, 0, y);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, fill.r + 0.1), std::min(1.0, fill.g + 0.1),
                                     std::min(1.0, fill.b + 0.1));
    cairo_pattern_add_color_stop_rgb(g, 1, fill.r * 0.85, fill.g * 0.75, fill.b * 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void steamPlume(cairo_t* cr, double x, double y, double height, Dice& dice) {
    for (int i = 0; i < 14; ++i) {
        double t = i / 14.0;
        double px = x + std::sin(t * 5 + dice.between(0, 1)) * 30 * t + t * 60;
        glow(cr, px, y - t * height, 30 + t * 70, Rgb{0.9, 0.92, 1}, 0.22 * (1 - t * 0.6));
    }
}

// A lit window of shoji paper, glowing from inside.
void litWindow(cairo_t* cr, double x, double y, double w, double h) {
    glow(cr, x + w / 2, y + h / 2, std::max(w, h) * 1.1, Rgb{1, 0.75, 0.35}, 0.35);
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, Rgb{1, 0.9, 0.6}, Rgb{0.98, 0.72, 0.38});
    cairo_new_path(cr);
    cairo_set_line_width(cr, 3);
    for (double gx = x + w / 3; gx < x + w - 1; gx += w / 3) {
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (double gy = y + h / 4; gy < y + h - 1; gy += h / 4) {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    source(cr, Rgb{0.3, 0.18, 0.1}, 0.9);
    cairo_stroke(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_line_width(cr, 6);
    source(cr, Rgb{0.22, 0.13, 0.08});
    cairo_stroke(cr);
}

// A tiled roof with a curved gable, drawn between x0 and x1 with its ridge at ridgeY and its
// eaves at eaveY.
void roof(cairo_t* cr, double x0, double x1, double ridgeY, double eaveY) {
    double cx = (x0 + x1) / 2, w = x1 - x0;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - w * 0.06, eaveY);
    cairo_curve_to(cr, x0 + w * 0.15, eaveY - 10, cx - w * 0.2, ridgeY + 30, cx, ridgeY);
    cairo_curve_to(cr, cx + w * 0.2, ridgeY + 30, x1 - w * 0.15, eaveY - 10, x1 + w * 0.06, eaveY);
    cairo_line_to(cr, x1 + w * 0.06, eaveY + 26);
    cairo_line_to(cr, x0 - w * 0.06, eaveY + 26);
    cairo_close_path(cr);
    fillVertical(cr, ridgeY, eaveY + 26, Rgb{0.22, 0.24, 0.3}, Rgb{0.1, 0.11, 0.15});
    cairo_new_path(cr);
    // Rows of tiles as faint lines, clipped to the roof.
    cairo_save(cr);
    cairo_move_to(cr, x0 - w * 0.06, eaveY);
    cairo_curve_to(cr, x0 + w * 0.15, eaveY - 10, cx - w * 0.2, ridgeY + 30, cx, ridgeY);
    cairo_curve_to(cr, cx + w * 0.2, ridgeY + 30, x1 - w * 0.15, eaveY - 10, x1 + w * 0.06, eaveY);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2);
    for (double lx = x0 - w * 0.1; lx < x1 + w * 0.1; lx += 18) {
        cairo_move_to(cr, lx, eaveY + 10);
        cairo_line_to(cr, cx + (lx - cx) * 0.35, ridgeY);
    }
    cairo_set_source_rgba(cr, 0.6, 0.65, 0.8, 0.18);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Moonlight along the ridge.
    cairo_move_to(cr, x0 - w * 0.06, eaveY);
    cairo_curve_to(cr, x0 + w * 0.15, eaveY - 10, cx - w * 0.2, ridgeY + 30, cx, ridgeY);
    cairo_curve_to(cr, cx + w * 0.2, ridgeY + 30, x1 - w * 0.15, eaveY - 10, x1 + w * 0.06, eaveY);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgba(cr, 0.75, 0.8, 0.95, 0.5);
    cairo_stroke(cr);
}

// The bathhouse's front: roof, wooden walls, lit windows, the noren over the door.
void bathhouse(Canvas& c, ArtSets& sets, double groundY, Dice& dice) {
    cairo_t* cr = c.cr();
    double W = c.width();
    double x0 = W * 0.12, x1 = W * 0.88, top = groundY - 520;
    // The chimney behind, steaming.
    cairo_rectangle(cr, W * 0.76, top - 560, 56, 600);
    fillVertical(cr, top - 560, top, Rgb{0.35, 0.3, 0.3}, Rgb{0.18, 0.15, 0.15});
    cairo_new_path(cr);
    steamPlume(cr, W * 0.78, top - 600, 420, dice);
    // Walls: dark wood boards.
    cairo_rectangle(cr, x0, top, x1 - x0, groundY - top);
    fillVertical(cr, top, groundY, Rgb{0.33, 0.22, 0.14}, Rgb{0.2, 0.13, 0.08});
    cairo_new_path(cr);
    woodGrain(cr, x0, top, x1 - x0, groundY - top, Rgb{0.33, 0.22, 0.14}, dice, true);
    for (double wx : {x0 + 40.0, x1 - 40 - 170})
        litWindow(cr, wx, top + 90, 170, 200);
    // The entrance: a lit doorway behind an indigo noren.
    double dx = W * 0.5 - 150, dw = 300, dy = top + 150;
    glow(cr, W * 0.5, groundY - 100, 420, Rgb{1, 0.72, 0.35}, 0.45);
    cairo_rectangle(cr, dx, dy, dw, groundY - dy);
    fillVertical(cr, dy, groundY, Rgb{1, 0.86, 0.55}, Rgb{0.95, 0.62, 0.3});
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        double nx = dx + 6 + i * (dw - 12) / 3.0;
        rounded(cr, nx + 3, dy, (dw - 12) / 3.0 - 6, 170, 4);
        fillVertical(cr, dy, dy + 170, Rgb{0.16, 0.25, 0.5}, Rgb{0.1, 0.16, 0.36});
        cairo_new_path(cr);
    }
    // The bathhouse's sign on the noren: the old character for hot water.
    cairo_select_font_face(cr, "Noto Sans CJK JP", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 96);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "ゆ", &e);
    cairo_move_to(cr, W * 0.5 - e.width / 2 - e.x_bearing, dy + 85 - e.height / 2 - e.y_bearing);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.9);
    cairo_show_text(cr, "ゆ");
    // The name board over the door; the title writes the bathhouse's name on it at run time, in
    // the player's language, in dark letters: the board is pale cypress so that they read.
    rounded(cr, W * 0.5 - 190, top + 30, 380, 96, 6);
    fillVertical(cr, top + 30, top + 126, Rgb{0.93, 0.84, 0.66}, Rgb{0.84, 0.72, 0.52});
    cairo_new_path(cr);
    roof(cr, x0 - 20, x1 + 20, top - 260, top);
    // Red paper lanterns either side of the door.
    for (double lx : {dx - 150, dx + dw + 30}) {
        glow(cr, lx + 60, dy + 70, 220, Rgb{1, 0.45, 0.25}, 0.45);
        placeIcon(c, sets, "red-paper-lantern", lx, dy, 120);
    }
}

void groundAndPath(cairo_t* cr, double W, double H, double groundY, Dice& dice) {
    cairo_rectangle(cr, 0, groundY, W, H - groundY);
    fillVertical(cr, groundY, H, Rgb{0.12, 0.12, 0.14}, Rgb{0.05, 0.05, 0.07});
    cairo_new_path(cr);
    // Stepping stones leading to the door, lit by it.
    for (int i = 0; i < 6; ++i) {
        double t = i / 6.0, sy = groundY + 30 + t * t * (H - groundY) * 0.9;
        double sw = 120 + t * 260;
        oval(cr, W * 0.5 - sw / 2 + dice.between(-20, 20), sy, sw, 30 + t * 60);
        fillVertical(cr, sy, sy + 30 + t * 60, Rgb{0.55, 0.5, 0.45}, Rgb{0.3, 0.28, 0.26},
                     0.9 - t * 0.5);
        cairo_new_path(cr);
    }
}

}  // namespace

Canvas paintedTitle(ArtSets& sets) {
    Canvas c(1080, 1920);
    cairo_t* cr = c.cr();
    Dice dice(11);
    nightSky(cr, 0, 0, 1080, 1500, dice, true);
    double groundY = 1460;
    bathhouse(c, sets, groundY, dice);
    groundAndPath(cr, 1080, 1920, groundY, dice);
    return c;
}

Canvas paintedTitleName(const std::string& name, const char* family) {
    const int width = 1000, height = 260;
    Canvas c(width, height);
    // As large as fits: a short name in Chinese characters stands taller than a long one.
    double size = 170;
    cairo_t* cr = c.cr();
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, name.c_str(), &e);
    if (e.width > width * 0.88) size *= width * 0.88 / e.width;
    if (e.height > height * 0.7) size = std::min(size, 170 * height * 0.7 / e.height);
    strongText(c, name, width / 2.0, height / 2.0, size, family, Rgb{1, 0.86, 0.5},
               Rgb{0.12, 0.06, 0.03});
    return c;
}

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

Canvas paintedSplash(ArtSets& sets) {
    Canvas c(1080, 1920);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 1080, 1920);
    fillVertical(cr, 0, 1920, Rgb{0.08, 0.09, 0.14}, Rgb{0.03, 0.03, 0.05});
    cairo_new_path(cr);
    glow(cr, 540, 820, 520, Rgb{1, 0.5, 0.25}, 0.45);
    placeIcon(c, sets, "red-paper-lantern", 540 - 200, 620, 400);
    return c;
}

Canvas paintedGameOver() {
    Canvas c(1080, 1920);
    cairo_t* cr = c.cr();
    Dice dice(5);
    // The bath hall at daybreak: grey tiles, the cold bath, pale light through high windows.
    cairo_rectangle(cr, 0, 0, 1080, 1920);
    fillVertical(cr, 0, 1920, Rgb{0.55, 0.62, 0.66}, Rgb{0.25, 0.3, 0.34});
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    for (double gx = 0; gx <= 1080; gx += 60) {
        cairo_move_to(cr, gx, 0);
        cairo_line_to(cr, gx, 1300);
    }
    for (double gy = 0; gy <= 1300; gy += 60) {
        cairo_move_to(cr, 0, gy);
        cairo_line_to(cr, 1080, gy);
    }
    cairo_set_source_rgba(cr, 0.2, 0.25, 0.3, 0.35);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        double wx = 140 + i * 300;
        cairo_rectangle(cr, wx, 120, 200, 260);
        fillVertical(cr, 120, 380, Rgb{1, 0.92, 0.8}, Rgb{0.95, 0.78, 0.65});
        cairo_new_path(cr);
        // Morning light falls in long beams.
        poly(cr, {{wx, 380}, {wx + 200, 380}, {wx + 420, 1500}, {wx + 120, 1500}});
        cairo_set_source_rgba(cr, 1, 0.9, 0.75, 0.12);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 1300, 1080, 620);
    fillVertical(cr, 1300, 1920, Rgb{0.35, 0.42, 0.46}, Rgb{0.15, 0.18, 0.2});
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 80, 1180, 920, 200);
    cairo_clip(cr);
    water(cr, 80, 1180, 920, 200, Rgb{0.4, 0.55, 0.62}, dice);
    cairo_restore(cr);
    for (int i = 0; i < 12; ++i)
        glow(cr, dice.between(0, 1080), dice.between(500, 1300), 200, Rgb{1, 1, 1}, 0.12);
    // The text and its button sit in the middle; darken it so they read.
    cairo_pattern_t* v = cairo_pattern_create_radial(540, 1000, 200, 540, 1000, 1100);
    cairo_pattern_add_color_stop_rgba(v, 0, 0.02, 0.03, 0.06, 0.55);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.02, 0.03, 0.06, 0.8);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    return c;
}

Canvas paintedEnding1(ArtSets& sets) {
    Canvas c(1080, 1080);
    cairo_t* cr = c.cr();
    Dice dice(21);
    // The night street seen from the doorstep, the bathhouse's light spilling out behind.
    nightSky(cr, 0, 0, 1080, 700, dice, true);
    cairo_rectangle(cr, 0, 700, 1080, 380);
    fillVertical(cr, 700, 1080, Rgb{0.16, 0.16, 0.2}, Rgb{0.07, 0.07, 0.09});
    cairo_new_path(cr);
    // Houses across the street with one window still lit.
    for (int i = 0; i < 4; ++i) {
        double hx = i * 280 - 20;
        cairo_rectangle(cr, hx, 520, 250, 190);
        source(cr, Rgb{0.08, 0.08, 0.12});
        cairo_fill(cr);
        poly(cr, {{hx - 20, 525}, {hx + 125, 440}, {hx + 270, 525}});
        source(cr, Rgb{0.05, 0.05, 0.08});
        cairo_fill(cr);
        if (i == 2) {
            glow(cr, hx + 125, 600, 90, Rgb{1, 0.8, 0.4}, 0.5);
            cairo_rectangle(cr, hx + 95, 570, 60, 60);
            source(cr, Rgb{1, 0.85, 0.5});
            cairo_fill(cr);
        }
    }
    // A street lamp.
    cairo_rectangle(cr, 860, 380, 12, 340);
    source(cr, Rgb{0.1, 0.1, 0.1});
    cairo_fill(cr);
    glow(cr, 866, 380, 260, Rgb{1, 0.9, 0.6}, 0.5);
    // The warm light from the open door behind the player, on the road.
    poly(cr, {{380, 1080}, {700, 1080}, {620, 740}, {460, 740}});
    cairo_set_source_rgba(cr, 1, 0.8, 0.45, 0.3);
    cairo_fill(cr);
    // The door's frame on both sides of the picture.
    for (double fx : {0.0, 960.0}) {
        cairo_rectangle(cr, fx, 0, 120, 1080);
        fillVertical(cr, 0, 1080, Rgb{0.3, 0.2, 0.12}, Rgb{0.16, 0.1, 0.06});
        cairo_new_path(cr);
        woodGrain(cr, fx, 0, 120, 1080, Rgb{0.3, 0.2, 0.12}, dice, true);
    }
    // The player's sandals on the step.
    placeIcon(c, sets, "thong-sandal", 470, 900, 140);
    return c;
}

Canvas paintedEnding2(ArtSets& sets) {
    Canvas c(1080, 1080);
    cairo_t* cr = c.cr();
    Dice dice(22);
    // Dawn over the garden: the sky goes from night blue to gold above the fence.
    cairo_rectangle(cr, 0, 0, 1080, 640);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 640);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.18, 0.25, 0.48);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.85, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgb(sky, 1, 1, 0.8, 0.5);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    glow(cr, 540, 620, 380, Rgb{1, 0.85, 0.45}, 0.7);
    bambooFence(cr, 0, 420, 1080, 260, dice);
    // The gate stands open in the middle of the fence.
    cairo_rectangle(cr, 400, 400, 280, 290);
    cairo_pattern_t* gap = cairo_pattern_create_linear(0, 400, 0, 690);
    cairo_pattern_add_color_stop_rgb(gap, 0, 0.95, 0.75, 0.5);
    cairo_pattern_add_color_stop_rgb(gap, 1, 1, 0.88, 0.6);
    cairo_set_source(cr, gap);
    cairo_fill(cr);
    cairo_pattern_destroy(gap);
    for (double px : {380.0, 680.0}) {
        cairo_rectangle(cr, px, 360, 24, 340);
        fillVertical(cr, 360, 700, Rgb{0.4, 0.28, 0.16}, Rgb{0.22, 0.14, 0.08});
        cairo_new_path(cr);
    }
    cairo_rectangle(cr, 360, 352, 364, 26);
    fillVertical(cr, 352, 378, Rgb{0.42, 0.3, 0.18}, Rgb{0.24, 0.16, 0.1});
    cairo_new_path(cr);
    // Moss and stepping stones leading out.
    cairo_rectangle(cr, 0, 690, 1080, 390);
    fillVertical(cr, 690, 1080, Rgb{0.3, 0.42, 0.22}, Rgb{0.14, 0.22, 0.1});
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        double t = i / 5.0, sy = 720 + t * t * 330, sw = 110 + t * 220;
        oval(cr, 540 - sw / 2, sy, sw, 26 + t * 50);
        fillVertical(cr, sy, sy + 26 + t * 50, Rgb{0.75, 0.72, 0.65}, Rgb{0.45, 0.43, 0.4});
        cairo_new_path(cr);
    }
    // The golden duck, found, shining in the first light.
    glow(cr, 790, 900, 200, Rgb{1, 0.85, 0.3}, 0.6);
    Surface plain = sets.icon("duck", 200);
    if (Surface duck = recast(plain.get(), "gold")) {
        cairo_set_source_surface(cr, duck.get(), 690, 780);
        cairo_paint(cr);
    }
    return c;
}

Canvas paintedWindow(int width, int height) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    Dice dice(31);
    double m = width * 0.04, r = width * 0.05;
    // A drop shadow, the dark wooden frame with its grain, then washi paper inside.
    rounded(cr, m * 0.6, m * 0.9, width - m * 1.2, height - m * 1.2, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    rounded(cr, m * 0.5, m * 0.5, width - m, height - m, r);
    fillVertical(cr, 0, height, Rgb{0.45, 0.3, 0.18}, Rgb{0.28, 0.18, 0.1});
    cairo_save(cr);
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
        double a = dice.between(0, kPi), len = dice.between(8, 30);
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + std::cos(a) * len, fy + std::sin(a) * len);
    }
    cairo_set_source_rgba(cr, 0.75, 0.68, 0.55, 0.25);
    cairo_stroke(cr);
    rounded(cr, in, in, width - 2 * in, height - 2 * in, r * 0.6);
    cairo_set_line_width(cr, 3);
    source(cr, Rgb{0.2, 0.12, 0.06}, 0.8);
    cairo_stroke(cr);
    // Brass fittings at the corners.
    for (double fx : {m * 1.1, width - m * 1.1})
        for (double fy : {m * 1.1, height - m * 1.1}) {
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
    double r = std::min(height * 0.3, 28.0);
    rounded(cr, 3, 6, width - 6, height - 8, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    rounded(cr, 3, 2, width - 6, height - 8, r);
    fillVertical(cr, 2, height - 6, top, bottom);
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
        bool top = y0 == m;
        cairo_pattern_t* s = cairo_pattern_create_linear(0, y0, 0, y0 + height * 0.18);
        cairo_pattern_add_color_stop_rgba(s, 0, 0, 0, 0, top ? 0.35 : 0);
        cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, top ? 0 : 0.35);
        cairo_rectangle(cr, m, y0, width - 2 * m, height * 0.18);
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
    }
    c.text(std::to_string(digit), width / 2.0, height / 2.0, height * 0.52, Rgb{0.1, 0.08, 0.06},
           true, 0);
    return c;
}

}  // namespace pictures
