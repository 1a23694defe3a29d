// The screens after the night: the game over and the two endings.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/pictures/paint.hpp"
#include "tools/pictures/screens_art.hpp"
#include "tools/pictures/screens_parts.hpp"

namespace pictures {

using namespace paint;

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

}  // namespace pictures
