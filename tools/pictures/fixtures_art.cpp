// The bathhouse's fixed things: the boiler, the fridge, the stairs, the safe, the bath and its
// mural, and the garden's bamboo, gate, stone lantern and basin.
#include "tools/pictures/illustration_parts.hpp"
#include "tools/pictures/things_art.hpp"

#include <algorithm>
#include <cmath>

namespace pictures::paint {

// Paints from back to front inside the box x, y, w, h: shadow, metal body, seams with rivets, then
// the port over them. Nearly all measures are fractions of the box, so the boiler scales with its
// prop.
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
        // The rivets start 6% in and repeat at 8% of the width, which leaves the same margin at
        // both ends: for w = 100 they stand at 6, 14, ... 94, twelve to a seam. They sit 7 pixels
        // above the seam's middle, clear of its 4-pixel band.
        for (double rx = x + w * 0.06; rx < x + w; rx += w * 0.08) {
            cairo_arc(cr, rx, sy - 7, 2.5, 0, 2 * kPi);
            source(cr, shade(fill, 0.3));
            cairo_fill(cr);
        }
    }
    // Taking the shorter side keeps the port round and inside the body. The glow gets 0.9 of the
    // radius, so a dark rim stays around it: 14 and 12.6 for a boiler of 100 x 200.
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
    // The line at 34% parts the two doors, and the handles keep clear of it: they run from 12% to
    // 28% and from 42% to 58% of the height.
    for (double hy : {y + h * 0.12, y + h * 0.42}) {
        rounded(cr, x + w * 0.84, hy, w * 0.05, h * 0.16, 3);
        source(cr, Rgb{0.7, 0.72, 0.74});
        cairo_fill(cr);
    }
}

// Draws the flight as seen from below, its far end at the top of the box. The landing goes first
// because the top step covers its lower third; the stringers and the handrail go last, over the
// steps. The landing and the rail reach above y, by 4% and 18% of the height.
void drawStairs(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    const int steps = 7;
    // The landing above, dark, that the flight climbs into.
    rounded(cr, x + w * 0.2, y - h * 0.04, w * 0.6, h * 0.06, 2);
    source(cr, shade(fill, -0.75));
    cairo_fill(cr);
    // The sides of the flight at depth t, 0 at the top and 1 at the floor. The width grows evenly
    // from 55% of the box to all of it: for w = 100, from 22.5..77.5 to 0..100. Steps, stringers
    // and rail share these two, so they stay aligned when the slope changes.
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
        // The riser takes the lower 70% of the step, right under the tread's 30%. Its shade rises
        // with t from -0.3 to about -0.17, so the steps grow lighter towards the viewer.
        shadedShape(c, sx, sy + sh * 0.3, sw, sh * 0.7, 1, false, shade(fill, -0.3 + 0.15 * t),
                    Material::Wood, dice, shade(fill, -0.55), 1, false);
    }
    // The two stringers along the sides of the flight.
    const double board = w * 0.06;
    for (int side = 0; side < 2; ++side) {
        double top = side ? right(0) : left(0), bottom = side ? right(1) : left(1);
        // The sign turns the board's thickness inward on both sides, and 0.6 of it at the top
        // makes the far end thinner. The boards also hide the notches where upright step ends meet
        // the sloping side: for w = 100 a notch is about 3.2 wide and the board 3.6 to 6.
        double d = side ? -board : board;
        poly(cr, {{top, y}, {top + d * 0.6, y}, {bottom + d, y + h}, {bottom, y + h}});
        source(cr, shade(fill, -0.45));
        cairo_fill(cr);
    }
    // A handrail on the right, on posts from the steps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double rail = h * 0.18;
    for (int k = 0; k <= 3; ++k) {
        // Dividing by 3.0 keeps the fraction, giving posts at t = 0, 1/3, 2/3 and 1. As right() is
        // linear, the straight rail drawn afterwards passes exactly through their tops.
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
    // The margin m around the door also holds the hinges. For a safe of 100 x 100, m is 8, the
    // door ends at 92 and the hinges span 93.6 to 97.6, between the door and the outer edge.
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
    // The shadow has to come before the clip below, which would cut off whatever falls outside the
    // picture.
    wallShadow(cr, x, y, w, h, 4, std::max(4.0, std::min(w, h) * 0.03));
    cairo_save(cr);
    rounded(cr, x, y, w, h, 4);
    cairo_clip(cr);
    // The bathhouse's painted mountain: sky, the snow-capped peak, pines and waves below.
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(fill, 0.1), shade(fill, 0.45));
    cairo_new_path(cr);
    double base = y + h * 0.78, peakX = x + w * 0.5, peakY = y + h * 0.14;
    // The feet of the mountain lie 10% of the width outside the picture, and the clip trims them,
    // so the slopes run off both edges.
    poly(cr, {{x - w * 0.1, base},
              {peakX - w * 0.06, peakY},
              {peakX + w * 0.06, peakY},
              {x + w * 1.1, base}});
    fillVertical(cr, peakY, base, Rgb{0.28, 0.4, 0.65}, Rgb{0.45, 0.58, 0.78});
    cairo_new_path(cr);
    double snow = h * 0.22;
    cairo_move_to(cr, peakX - w * 0.06, peakY);
    cairo_line_to(cr, peakX + w * 0.06, peakY);
    // Finds where the snow line meets each slope. A slope runs 0.54 of the width sideways, from
    // 0.56 at the flat top to 1.1 at the foot, while falling from peakY to base; with snow at 0.22
    // of the height the ends lie at about 0.254 and 0.746 of the width. Moving the mountain's
    // corners means changing 0.54 too.
    double sx1 = peakX + w * 0.06 + (w * 0.54) * snow / (base - peakY);
    double sx0 = peakX - w * 0.06 - (w * 0.54) * snow / (base - peakY);
    // Goes back from right to left in a zigzag. Even points hang to the full depth and odd ones to
    // three quarters; with 8 as the last index both ends are even and land exactly on the slopes.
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
        // Angles from kPi to 2 * kPi are the upper half of the circle, as y grows downward. Each
        // row starts r further right, half a wave, so neighbouring rows interlock; even the third,
        // starting at x + r, still reaches the left edge.
        for (double wx = x - r + row * r; wx < x + w + r; wx += r * 2) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, wx, wy, r, kPi, 2 * kPi);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_stroke(cr);
    }
    // The frame is stroked after the clip is lifted, since the clip would cut away the outer half
    // of its line.
    cairo_restore(cr);
    rounded(cr, x, y, w, h, 4);
    source(cr, Rgb{0.3, 0.3, 0.3}, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// `fill` colours the water alone; the tiles and the wooden rim have fixed colours. The rim is
// painted after the water and closes its upper edge.
void drawBath(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // The tiled tub wall, its rim, and the water in it.
    Rgb tile{0.86, 0.9, 0.9};
    shadedShape(c, x, y, w, h, 4, false, tile, Material::Tiles, dice, shade(tile, -0.4), 1.5,
                false);
    // The rim is 7% of the height but at least 8 pixels: 14 for a bath 200 high, 8 for one of 100.
    // It also sets how far the water keeps from the sides.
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

// The clip holds the fence inside the box, and the restore lifts it again, so drawGate can go on
// to paint its posts and beam outside the leaf.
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
    // w has to be more than 16, or the leaf between the two posts has no width left. For a gate of
    // 200 x 300 the posts are 20 wide, the leaf spans 20 to 180, and a gap of 12 stays open
    // between beam and leaf.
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
    // The parts overlap slightly so that no gap shows: the post runs 2% of the height into the
    // base, and the slab drawn next covers the post's top 1%.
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
    // The knob's height follows h and its radius w. At 100 x 200 it spans 5 to 19 and sinks 3
    // pixels into the cap, which starts at 16. The path is cleared before it because cairo_arc
    // would otherwise draw a line from a leftover point.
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
    // The bowl is centred, with 16% of the width on either side. The dark oval beneath it is 4
    // pixels wider at the sides and 3 at top and bottom, and shows as the lip. waxedBasinTop takes
    // the centre and half sizes instead of a box: at 200 x 100, centre (100, 33) with halves 68
    // and 13.
    double bx = x + w * 0.16, by = y + h * 0.2, bw = w * 0.68, bh = h * 0.26;
    oval(cr, bx - 4, by - 3, bw + 8, bh + 6);
    source(cr, shade(fill, -0.45));
    cairo_fill(cr);
    waxedBasinTop(cr, bx + bw / 2, by + bh / 2, bw / 2, bh / 2);
}

}  // namespace pictures::paint
