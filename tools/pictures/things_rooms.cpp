// Things standing about the rooms: bath stools and buckets, the toolbox, the key board,
// firewood, the umbrella stand, the lever, tags and signs.
#include "tools/pictures/things_art.hpp"
#include "tools/pictures/things_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/illustration.hpp"

namespace pictures::paint::things {

namespace {

// A bath stool: a thick seat on two wide legs, each with an arch cut from its foot.
void stool(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.06));
    double seat = h * 0.24;
    Rgb leg = shade(kWood, -0.2);
    for (double lx : {x + w * 0.07, x + w * 0.71}) {
        double lw = w * 0.22, ly = y + seat * 0.8;
        cairo_new_path(cr);
        cairo_move_to(cr, lx, ly);
        cairo_line_to(cr, lx + lw, ly);
        cairo_line_to(cr, lx + lw, y + h);
        cairo_line_to(cr, lx + lw * 0.78, y + h);
        cairo_arc_negative(cr, lx + lw / 2, y + h, lw * 0.28, 0, kPi);
        cairo_line_to(cr, lx, y + h);
        cairo_close_path(cr);
        fillVertical(cr, ly, y + h, shade(leg, 0.1), shade(leg, -0.35));
        cairo_save(cr);
        cairo_clip_preserve(cr);
        woodGrain(cr, lx, ly, lw, y + h - ly, leg, dice, true);
        cairo_restore(cr);
        outline(cr, shade(leg, -0.6), 1.5);
    }
    // The rail between the legs, under the seat's shadow.
    cairo_rectangle(cr, x + w * 0.29, y + seat * 0.95, w * 0.42, h * 0.1);
    fillVertical(cr, y + seat * 0.95, y + seat * 0.95 + h * 0.1, shade(leg, -0.35),
                 shade(leg, -0.1));
    cairo_new_path(cr);
    shadedShape(c, x, y, w, seat, seat * 0.35, false, kWood, Material::Wood, dice,
                shade(kWood, -0.55), 1.5, false);
}

// A small wooden bath bucket bound with two hoops.
void bucket(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    Rgb wood{0.8, 0.62, 0.4};
    poly(cr,
         {{x, y + h * 0.12}, {x + w, y + h * 0.12}, {x + w * 0.9, y + h}, {x + w * 0.1, y + h}});
    fillVertical(cr, y, y + h, shade(wood, 0.15), shade(wood, -0.3));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    woodGrain(cr, x, y, w, h, wood, dice, true);
    cairo_restore(cr);
    outline(cr, shade(wood, -0.6), 1.5);
    for (double t : {0.35, 0.8}) {
        double inset = w * 0.1 * t;
        cairo_rectangle(cr, x + inset, y + h * t, w - 2 * inset, std::max(2.0, h * 0.06));
        source(cr, Rgb{0.35, 0.32, 0.3});
        cairo_fill(cr);
    }
    oval(cr, x, y, w, h * 0.24);
    fillVertical(cr, y, y + h * 0.24, shade(wood, -0.55), shade(wood, -0.3));
    cairo_new_path(cr);
    oval(cr, x, y, w, h * 0.24);
    outline(cr, shade(wood, 0.2), 2);
}

// An open metal toolbox seen from the front and a little above: the lid tipped back, and inside
// nothing but the bare bottom.
void toolbox(Canvas& c, double x, double y, double w, double h, Rgb paint, Dice& dice) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.06));
    double top = y + h * 0.38;
    // The lid, its inside facing us, leaning back.
    poly(cr, {{x + w * 0.04, top}, {x + w * 0.1, y}, {x + w * 0.9, y}, {x + w * 0.96, top}});
    fillVertical(cr, y, top, shade(paint, -0.45), shade(paint, -0.2));
    outline(cr, shade(paint, -0.7), 2);
    poly(cr, {{x + w * 0.12, top - h * 0.03},
              {x + w * 0.16, y + h * 0.05},
              {x + w * 0.84, y + h * 0.05},
              {x + w * 0.88, top - h * 0.03}});
    source(cr, shade(paint, -0.6), 0.35);
    cairo_fill(cr);
    // The open top: the dark inside and its empty floor.
    double in = h * 0.14;
    poly(cr, {{x, top}, {x + w, top}, {x + w * 0.97, top + in}, {x + w * 0.03, top + in}});
    fillVertical(cr, top, top + in, Rgb{0.08, 0.07, 0.07}, Rgb{0.25, 0.24, 0.24});
    cairo_new_path(cr);
    glow(cr, x + w * 0.5, top + in * 0.8, w * 0.3, Rgb{0.6, 0.6, 0.62}, 0.25);
    // The body.
    double by = top + in;
    shadedShape(c, x, by, w, y + h - by, 6, false, paint, Material::Metal, dice, shade(paint, -0.6),
                2, false);
    cairo_rectangle(cr, x, by + (y + h - by) * 0.18, w, std::max(3.0, h * 0.03));
    source(cr, shade(paint, -0.35));
    cairo_fill(cr);
    // Two latches and the handle's brackets.
    for (double lx : {x + w * 0.22, x + w * 0.72}) {
        rounded(cr, lx, by - h * 0.02, w * 0.06, h * 0.14, 3);
        fillVertical(cr, by, by + h * 0.14, shade(kSteel, 0.3), shade(kSteel, -0.3));
        outline(cr, shade(kSteel, -0.6), 1.2);
    }
}

// A wooden board with rows of brass hooks. The hooks lie on a grid the board's keys hang from:
// three columns, the second row at a third of the way down.
void keyBoard(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    wallShadow(cr, x, y, w, h, 6, std::max(4.0, std::min(w, h) * 0.03));
    shadedShape(c, x, y, w, h, 6, false, shade(kWood, -0.35), Material::Wood, dice,
                shade(kWood, -0.7), 2, false);
    double m = std::min(w, h) * 0.06;
    shadedShape(c, x + m, y + m, w - 2 * m, h - 2 * m, 3, false, kWood, Material::Wood, dice,
                shade(kWood, -0.55), 1.2, false);
    double r = std::max(2.0, w * 0.012);
    for (double row : {0.12, 0.33, 0.54, 0.75})
        for (double col : {0.25, 0.5, 0.75}) {
            double hx = x + w * col, hy = y + h * row;
            // The round brass rose screwed to the board, and the hook curling up from it.
            cairo_arc(cr, hx + r * 0.5, hy + r * 0.8, r * 2.2, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
            cairo_fill(cr);
            knob(cr, hx, hy, r * 2);
            cairo_new_path(cr);
            cairo_move_to(cr, hx, hy);
            cairo_line_to(cr, hx, hy + h * 0.015);
            cairo_arc_negative(cr, hx + r * 2, hy + h * 0.015, r * 2, kPi, 0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            source(cr, Rgb{0.45, 0.33, 0.1});
            cairo_set_line_width(cr, r * 1.6);
            cairo_stroke_preserve(cr);
            source(cr, Rgb{0.95, 0.8, 0.4});
            cairo_set_line_width(cr, r * 0.7);
            cairo_stroke(cr);
        }
}

// Logs stacked in rows, their cut ends towards us, each row sitting in the gaps of the one below.
void firewood(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.05));
    const int rows = h > 300 ? 5 : 4;
    double d = h / (1 + 0.86 * (rows - 1));
    int cols = std::max(2, static_cast<int>(w / d));
    d = std::min(d, w / cols);
    double left = x + (w - cols * d) / 2;
    for (int row = 0; row < rows; ++row) {
        int n = cols - (row % 2);
        double cy = y + h - d / 2 - row * d * 0.86;
        for (int k = 0; k < n; ++k) {
            double cx = left + d / 2 + k * d + (row % 2) * d / 2;
            double rr = d / 2 * dice.between(0.9, 1.0);
            // Bark, then the pale cut end with its year rings and a crack.
            cairo_arc(cr, cx, cy, rr, 0, 2 * kPi);
            cairo_pattern_t* bark =
                cairo_pattern_create_radial(cx - rr * 0.3, cy - rr * 0.3, rr * 0.2, cx, cy, rr);
            cairo_pattern_add_color_stop_rgb(bark, 0, 0.42, 0.28, 0.16);
            cairo_pattern_add_color_stop_rgb(bark, 1, 0.2, 0.12, 0.07);
            cairo_set_source(cr, bark);
            cairo_fill(cr);
            cairo_pattern_destroy(bark);
            double end = rr * 0.8;
            cairo_arc(cr, cx, cy, end, 0, 2 * kPi);
            cairo_pattern_t* cut =
                cairo_pattern_create_radial(cx - end * 0.3, cy - end * 0.3, end * 0.1, cx, cy, end);
            cairo_pattern_add_color_stop_rgb(cut, 0, 0.93, 0.8, 0.6);
            cairo_pattern_add_color_stop_rgb(cut, 1, 0.72, 0.55, 0.35);
            cairo_set_source(cr, cut);
            cairo_fill(cr);
            cairo_pattern_destroy(cut);
            cairo_set_line_width(cr, std::max(0.8, end * 0.04));
            for (double t : {0.3, 0.55, 0.8}) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + end * 0.05, cy + end * 0.04, end * t, 0, 2 * kPi);
            }
            source(cr, Rgb{0.55, 0.38, 0.22}, 0.5);
            cairo_stroke(cr);
            double a = dice.between(0, 2 * kPi);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * end * 0.9, cy + std::sin(a) * end * 0.9);
            source(cr, Rgb{0.35, 0.22, 0.12}, 0.6);
            cairo_stroke(cr);
        }
    }
}

// One closed umbrella standing on its tip: the furled cloth, its strap, the shaft and a crook.
void umbrella(cairo_t* cr, double cx, double tip, double top, double width, Rgb cloth,
              double lean) {
    cairo_save(cr);
    cairo_translate(cr, cx, tip);
    cairo_rotate(cr, lean);
    double len = tip - top, clothTop = -len * 0.72;
    // Shaft and crook handle.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0, clothTop);
    cairo_line_to(cr, 0, -len + width * 0.45);
    cairo_arc_negative(cr, width * 0.45, -len + width * 0.45, width * 0.45, kPi, 0);
    cairo_line_to(cr, width * 0.9, -len + width * 0.75);
    source(cr, Rgb{0.35, 0.2, 0.1});
    cairo_set_line_width(cr, std::max(2.0, width * 0.22));
    cairo_stroke_preserve(cr);
    source(cr, Rgb{0.6, 0.4, 0.22});
    cairo_set_line_width(cr, std::max(1.0, width * 0.08));
    cairo_stroke(cr);
    // The cloth, widest near the top, down to the tip.
    cairo_new_path(cr);
    cairo_move_to(cr, -width * 0.12, clothTop);
    cairo_curve_to(cr, -width * 0.6, clothTop + len * 0.1, -width * 0.5, clothTop + len * 0.4,
                   -width * 0.05, -len * 0.03);
    cairo_line_to(cr, width * 0.05, -len * 0.03);
    cairo_curve_to(cr, width * 0.5, clothTop + len * 0.4, width * 0.6, clothTop + len * 0.1,
                   width * 0.12, clothTop);
    cairo_close_path(cr);
    roundShade(cr, -width * 0.55, clothTop, width * 1.1, len, cloth, true);
    outline(cr, shade(cloth, -0.6), 1.2);
    // The folds and the strap with its button.
    cairo_set_line_width(cr, 1);
    for (double f : {-0.2, 0.15}) {
        cairo_move_to(cr, width * f * 0.4, clothTop + len * 0.02);
        cairo_curve_to(cr, width * f * 1.6, clothTop + len * 0.2, width * f * 1.2,
                       clothTop + len * 0.45, 0, -len * 0.05);
    }
    source(cr, shade(cloth, -0.55), 0.6);
    cairo_stroke(cr);
    rounded(cr, -width * 0.42, clothTop + len * 0.2, width * 0.84, width * 0.16, width * 0.05);
    source(cr, shade(cloth, -0.3));
    cairo_fill(cr);
    cairo_arc(cr, width * 0.25, clothTop + len * 0.2 + width * 0.08, width * 0.06, 0, 2 * kPi);
    source(cr, Rgb{0.85, 0.85, 0.8});
    cairo_fill(cr);
    // The metal tip.
    poly(cr, {{-width * 0.05, -len * 0.03}, {width * 0.05, -len * 0.03}, {0, 0}});
    source(cr, kSteel);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A round umbrella stand of metal rods, two umbrellas in it, one to each side, so whatever lies
// on its floor (its middle, down at four fifths of its height) stays in sight.
void umbrellaStand(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.1, std::max(6.0, h * 0.04));
    double top = y + h * 0.42, floor = y + h * 0.8, ring = w * 0.18;
    // The back of the cage and its floor.
    rounded(cr, x + w * 0.02, top, w * 0.96, floor - top, 4);
    fillVertical(cr, top, floor, Rgb{0.18, 0.18, 0.2}, Rgb{0.1, 0.1, 0.12});
    cairo_new_path(cr);
    oval(cr, x + w * 0.02, floor - ring / 2, w * 0.96, ring);
    fillVertical(cr, floor - ring / 2, floor + ring / 2, Rgb{0.3, 0.31, 0.33}, Rgb{0.2, 0.2, 0.22});
    cairo_new_path(cr);
    umbrella(cr, x + w * 0.27, floor, y + h * 0.02, w * 0.2, Rgb{0.16, 0.3, 0.5}, -0.07);
    umbrella(cr, x + w * 0.74, floor + h * 0.01, y + h * 0.05, w * 0.2, Rgb{0.55, 0.18, 0.2}, 0.06);
    // The front rods, the rims top and bottom, and the stand's foot.
    cairo_set_line_width(cr, std::max(1.5, w * 0.012));
    for (double t : {0.02, 0.16, 0.84, 0.98}) {
        cairo_move_to(cr, x + w * t, top);
        cairo_line_to(cr, x + w * t, floor);
    }
    source(cr, shade(kSteel, -0.1));
    cairo_stroke(cr);
    for (double ry : {top, floor}) {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, ry);
        cairo_scale(cr, w * 0.48, ring / 2);
        cairo_arc(cr, 0, 0, 1, 0, kPi);
        cairo_restore(cr);
        source(cr, kSteel);
        cairo_set_line_width(cr, std::max(2.0, w * 0.025));
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, top);
    cairo_scale(cr, w * 0.48, ring / 2);
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_restore(cr);
    source(cr, shade(kSteel, -0.3));
    cairo_set_line_width(cr, std::max(1.5, w * 0.015));
    cairo_stroke(cr);
    rounded(cr, x, floor + ring * 0.3, w, y + h - floor - ring * 0.3, 6);
    roundShade(cr, x, floor, w, y + h - floor, shade(kSteel, -0.2), true);
    outline(cr, Rgb{0.2, 0.2, 0.22}, 1.5);
}

// A red lever on a bolted steel plate, pulled up.
void lever(Canvas& c, double x, double y, double w, double h, Rgb red, Dice& dice) {
    cairo_t* cr = c.cr();
    double py = y + h * 0.5;
    shadedShape(c, x, py, w, y + h - py, w * 0.1, false, shade(kSteel, -0.25), Material::Metal,
                dice, Rgb{0.2, 0.2, 0.22}, 2);
    for (double bx : {x + w * 0.15, x + w * 0.85})
        for (double by : {py + h * 0.06, y + h * 0.94}) {
            cairo_arc(cr, bx, by, std::max(2.0, w * 0.035), 0, 2 * kPi);
            source(cr, shade(kSteel, 0.2));
            cairo_fill_preserve(cr);
            outline(cr, Rgb{0.25, 0.25, 0.27}, 1);
        }
    double cx = x + w / 2, pivot = py + h * 0.3;
    rounded(cr, cx - w * 0.08, py + h * 0.06, w * 0.16, h * 0.36, w * 0.08);
    source(cr, Rgb{0.08, 0.08, 0.09});
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, pivot);
    cairo_line_to(cr, cx, y + h * 0.12);
    source(cr, shade(red, -0.5));
    cairo_set_line_width(cr, w * 0.16);
    cairo_stroke_preserve(cr);
    source(cr, red);
    cairo_set_line_width(cr, w * 0.11);
    cairo_stroke_preserve(cr);
    source(cr, shade(red, 0.4));
    cairo_set_line_width(cr, w * 0.03);
    cairo_stroke(cr);
    double r = w * 0.22;
    cairo_arc(cr, cx, y + r, r, 0, 2 * kPi);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.35, y + r * 0.65, r * 0.1, cx, y + r, r);
    Rgb light = shade(red, 0.5), dark = shade(red, -0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    knob(cr, cx, pivot, w * 0.09);
}

// A paper tag with a reinforced hole, its string running off to the ring of its key.
void tag(Canvas& c, double x, double y, double w, double h, Rgb paper, Dice& dice) {
    cairo_t* cr = c.cr();
    // The hole sits in the top left corner, clear of the writing across the middle.
    double hole = std::min(w, h) * 0.09, hx = x + hole * 1.8, hy = y + hole * 1.8;
    cairo_set_line_width(cr, std::max(1.5, h * 0.03));
    cairo_move_to(cr, hx, hy);
    cairo_curve_to(cr, x - w * 0.25, y + h * 0.1, x - w * 0.2, y + h * 1.2, x + w * 0.2,
                   y + h * 1.55);
    source(cr, Rgb{0.85, 0.3, 0.2});
    cairo_stroke(cr);
    shadedShape(c, x, y, w, h, h * 0.12, false, paper, Material::Paper, dice, shade(paper, -0.45),
                1.5);
    cairo_arc(cr, hx, hy, hole * 1.5, 0, 2 * kPi);
    source(cr, Rgb{0.9, 0.82, 0.6});
    cairo_fill(cr);
    cairo_arc(cr, hx, hy, hole * 0.7, 0, 2 * kPi);
    source(cr, Rgb{0.3, 0.22, 0.15});
    cairo_fill(cr);
    // The string through the hole, over the tag's edge.
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, x - w * 0.02, hy + hole * 0.6);
    source(cr, Rgb{0.85, 0.3, 0.2});
    cairo_stroke(cr);
}

// A card hung on a string from two points above it.
void hangingSign(Canvas& c, double x, double y, double w, double h, Rgb paper, Dice& dice) {
    cairo_t* cr = c.cr();
    cairo_set_line_width(cr, std::max(1.5, h * 0.02));
    cairo_move_to(cr, x + w * 0.12, y + h * 0.12);
    cairo_line_to(cr, x + w * 0.5, y - h * 0.45);
    cairo_line_to(cr, x + w * 0.88, y + h * 0.12);
    source(cr, Rgb{0.25, 0.2, 0.15});
    cairo_stroke(cr);
    shadedShape(c, x, y, w, h, h * 0.06, false, paper, Material::Paper, dice, shade(paper, -0.5),
                2);
    for (double px : {x + w * 0.12, x + w * 0.88}) {
        cairo_arc(cr, px, y + h * 0.12, std::max(2.0, h * 0.04), 0, 2 * kPi);
        source(cr, Rgb{0.3, 0.25, 0.2});
        cairo_fill(cr);
    }
}

}  // namespace

bool drawRoomThing(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                   Rgb fill, Dice& dice) {
    if (kind == "stool") {
        stool(c, x, y, w, h, dice);
    } else if (kind == "stoolbucket") {
        stool(c, x, y + h * 0.35, w, h * 0.65, dice);
        bucket(c, x + w * 0.2, y, w * 0.6, h * 0.4, dice);
    } else if (kind == "toolbox") {
        toolbox(c, x, y, w, h, fill, dice);
    } else if (kind == "keyboard") {
        keyBoard(c, x, y, w, h, dice);
    } else if (kind == "firewood") {
        firewood(c, x, y, w, h, dice);
    } else if (kind == "umbrellastand") {
        umbrellaStand(c, x, y, w, h);
    } else if (kind == "lever") {
        lever(c, x, y, w, h, fill, dice);
    } else if (kind == "tag") {
        tag(c, x, y, w, h, fill, dice);
    } else if (kind == "hangingsign") {
        hangingSign(c, x, y, w, h, fill, dice);
    } else if (kind == "bucket") {
        floorShadow(c.cr(), x, y + h, w * 1.05, std::max(6.0, h * 0.06));
        bucket(c, x, y, w, h, dice);
    } else {
        return false;
    }
    return true;
}

}  // namespace pictures::paint::things
