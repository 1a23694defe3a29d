// The title: the bathhouse at night and the game's name over it; and the splash.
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

}  // namespace pictures
