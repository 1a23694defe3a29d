// The surfaces of a room: the back wall's materials, and the floor, ceiling and side walls in
// the room's perspective.
#include "tools/pictures/illustration_parts.hpp"

#include <algorithm>
#include <cmath>

namespace pictures::paint {

// Paints the surfaces of a room seen in one-point perspective. roomOf fixes the geometry from the
// canvas size: at 1000 by 600 the back wall spans 60 to 940 across and 45 to 444 down, with the
// vanishing point at (500, 252). The floor, ceiling and side wall painters work from that Room,
// while the wall materials fill a plain rectangle. Nothing here sets a clip, so shapes may spill
// over an edge and the order in which surfaces are painted decides what shows. fillVertical keeps
// its path, hence the cairo_new_path calls after it.
Room roomOf(const Canvas& c) {
    double W = c.width(), H = c.height();
    return Room{W, H, W * 0.06, W * 0.94, H * 0.075, H * 0.74, W * 0.5, H * 0.42};
}

// The x on the picture's bottom edge of a floor line that leaves the back wall at x.
double floorOut(const Room& r, double x, double y) {
    // The factor is 1 at the back wall's foot and grows down the picture, so x moves away from the
    // vanishing point in proportion. At 1000 by 600 and y = 600 it is 348 / 192 = 1.8125, which
    // carries x = 60 out to -297.5. Any y on the floor works, not just the bottom edge.
    double k = (y - r.vy) / (r.F - r.vy);
    return r.vx + (x - r.vx) * k;
}

void floorPlanks(cairo_t* cr, const Room& r, Rgb floor, Dice& dice, int planks) {
    // The front corners lie far outside the picture, so the floor also fills the corners beside
    // the back wall's foot.
    poly(cr, {{r.L, r.F}, {r.R, r.F}, {r.W * 1.6, r.H}, {-r.W * 0.6, r.H}});
    fillVertical(cr, r.F, r.H, shade(floor, -0.25), shade(floor, 0.08));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.5);
    // Steps 0 and planks are the back wall's two corners; the steps beyond them put seams on the
    // strips of floor to either side. The plank count must not be zero, as it divides the wall's
    // width.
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
        // Squaring t crowds the board ends towards the back wall, where depth looks compressed: t
        // = 0.5 lands a quarter of the way down the floor. Both ends of the short line are
        // projected at that same y, so it meets the seams on either side.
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
    // As with the planks, the joints continue one wall width past each corner and are projected
    // through floorOut, so they converge on the same vanishing point.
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
    // The mats keep this straw colour whatever floor colour is passed in.
    Rgb straw = Rgb{0.74, 0.72, 0.48};
    (void)floor;
    poly(cr, {{r.L, r.F}, {r.R, r.F}, {r.W * 1.6, r.H}, {-r.W * 0.6, r.H}});
    fillVertical(cr, r.F, r.H, shade(straw, -0.25), shade(straw, 0.05));
    cairo_new_path(cr);
    // Fine weave lines across, the dark cloth borders of the mats along.
    cairo_set_line_width(cr, 1);
    // The gap starts near 4 and grows by 2 percent of the distance from the wall, so 100 units
    // down it is 6 and the weave opens towards the viewer.
    for (double y = r.F + 3; y < r.H; y += 4 + (y - r.F) * 0.02) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, r.W, y);
    }
    source(cr, shade(straw, -0.3), 0.3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    for (int i = -2; i <= 4; ++i) {
        // Borders stand half a wall width apart. The one at i = 1 leaves the wall right below the
        // vanishing point and so runs straight down; the others fan out.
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
            // This is the floor's projection turned upwards, evaluated at the picture's top edge.
            // At 1000 by 600 the factor is 252 / 207, about 1.217, so a batten from x = 60 reaches
            // the top near -36.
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
    // At the picture's edge the wall's foot is at 0.86 of the height, below where the floor shapes
    // begin there, so wall and floor overlap without a gap and whichever is painted later shows.
    // The two walls differ slightly in shade.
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
    // Without this the strip would stay in the path and be filled again with the next shape.
    cairo_new_path(cr);
}

void plaster(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Dice& dice) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(wall, -0.05), shade(wall, -0.16));
    cairo_new_path(cr);
    for (int i = 0; i < 40; ++i) {
        double cx = x + dice.next() * w, cy = y + dice.next() * h;
        // Blotches are equally likely to be lighter or darker than the wall. They are not clipped
        // and can reach up to 40 units past its edges.
        glow(cr, cx, cy, dice.between(10, 40),
             dice.next() < 0.5 ? shade(wall, 0.2) : shade(wall, -0.2), 0.12);
    }
}

void woodPanels(cairo_t* cr, double x, double y, double w, double h, Rgb wood, Dice& dice) {
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(wood, -0.05), shade(wood, -0.25));
    cairo_new_path(cr);
    // The panel width is adjusted so that whole panels fill the wall: 880 gives ten of 88. A wall
    // under 45 wide rounds to none and is raised to a single panel.
    double pw = w / std::max(1.0, std::round(w / 90));
    // Stopping one unit short keeps rounding error from starting an extra sliver of a panel at the
    // right edge.
    for (double px = x; px < x + w - 1; px += pw) {
        woodGrain(cr, px + 2, y, pw - 4, h, wood, dice, true);
        // The groove follows its panel's grain so that it covers grain lines that stray over the
        // joint.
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
            // The sign of v picks black or white and its size is the opacity: -0.03 darkens the
            // tile by 3 percent, so the wall's gradient still shows through.
            source(cr, v < 0 ? Rgb{0, 0, 0} : Rgb{1, 1, 1}, std::fabs(v));
            cairo_fill(cr);
        }
    // The grout goes on last, over the seams between the tinted tiles.
    tileGrid(cr, x, y, w, h, tile, shade(wall, -0.3), 0.55);
}

void shoji(cairo_t* cr, double x, double y, double w, double h) {
    Rgb paper{0.96, 0.93, 0.84}, wood{0.55, 0.4, 0.25};
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, paper, shade(paper, -0.12));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 4);
    // Cells are about 70 wide and divide the width exactly, so bars land on both sides: 880 gives
    // 13 cells of 67.7. Rows are 1.4 times as tall and need not end at the bottom edge.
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
        // Posts are centred on the panel joints, so the outermost two stand 6 units outside the
        // rectangle.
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
        // Every other course shifts its joints by half a block of 120. The first course has the
        // shift of 60, the second none, and so on down the wall.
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
        // Canes share a foot at y + h but start up to 12 units lower than y, which gives the fence
        // an uneven top.
        double top = y + dice.between(0, 12);
        cairo_rectangle(cr, cx + 1, top, cw - 2, y + h - top);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx, 0, cx + cw, 0);
        Rgb c = shade(cane, dice.between(-0.35, -0.1));
        // Both sides are darkened and the full colour sits at 40 percent across, which makes the
        // flat strip look round and lit from slightly left.
        cairo_pattern_add_color_stop_rgb(g, 0, c.r * 0.7, c.g * 0.7, c.b * 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0.4, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(g, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The first ring is 30 to 60 units below the cane's own top and the rest follow every 70,
        // so rings on neighbouring canes seldom line up.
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
        // Pebbles grow and become more solid towards the viewer: at the wall they are 1 unit high
        // with alpha 0.25, halfway down 3 units with 0.4, and close to 5 with 0.55 at the front.
        double s = 1 + t * 4;
        oval(cr, dice.next() * r.W, y, s * 1.6, s);
        source(cr, dice.next() < 0.5 ? Rgb{0.75, 0.75, 0.7} : Rgb{0.35, 0.36, 0.3}, 0.25 + 0.3 * t);
        cairo_fill(cr);
    }
}

}  // namespace pictures::paint
