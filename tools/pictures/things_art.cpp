#include "tools/pictures/things_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/illustration.hpp"

namespace pictures::paint {

namespace {

const Rgb kSteel{0.74, 0.77, 0.8};
const Rgb kWood{0.69, 0.5, 0.31};
const Rgb kSepia{0.66, 0.55, 0.4};

// Fills the current path with a round body's shading: a bright band a third of the way across,
// dark at both edges. across: the band runs top to bottom (a standing thing), else left to right.
void roundShade(cairo_t* cr, double x, double y, double w, double h, Rgb c, bool across) {
    cairo_pattern_t* g = across ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                : cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb dark = shade(c, -0.5), light = shade(c, 0.45), edge = shade(c, -0.62);
    cairo_pattern_add_color_stop_rgb(g, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(g, 0.28, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void outline(cairo_t* cr, Rgb c, double width, double alpha = 0.8) {
    source(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A thing lying on the close-up's table: its soft shadow just under it.
void tableShadow(cairo_t* cr, double x, double y, double w, double h) {
    floorShadow(cr, x + w * 0.04, y + h * 1.02, w * 0.92, std::max(6.0, h * 0.12));
}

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

// An old photo, a white border round a sepia print; inside is drawn by `scene`.
template <typename Scene>
void photo(Canvas& c, double x, double y, double w, double h, bool album, Scene scene) {
    cairo_t* cr = c.cr();
    wallShadow(cr, x, y, w, h, 2, std::max(4.0, std::min(w, h) * 0.03));
    rounded(cr, x, y, w, h, 2);
    fillVertical(cr, y, y + h, Rgb{0.97, 0.95, 0.9}, Rgb{0.9, 0.87, 0.8});
    cairo_new_path(cr);
    double b = std::min(w, h) * 0.06;
    double px = x + b, py = y + b, pw = w - 2 * b, ph = h - 2 * b;
    cairo_save(cr);
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_clip(cr);
    scene(px, py, pw, ph);
    // Age: a warm fade towards the corners.
    cairo_pattern_t* v =
        cairo_pattern_create_radial(px + pw / 2, py + ph / 2, std::min(pw, ph) * 0.3, px + pw / 2,
                                    py + ph / 2, std::hypot(pw, ph) * 0.6);
    cairo_pattern_add_color_stop_rgba(v, 0, 0.4, 0.25, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.4, 0.25, 0.1, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    cairo_restore(cr);
    if (album) {
        // The album's black corner mounts.
        double k = b * 2.2;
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
    double head = size * 0.14;
    double neck = top + head * 2.1;
    // Body.
    cairo_new_path(cr);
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
        cairo_move_to(cr, cx - head * 0.9, neck);
        cairo_curve_to(cr, cx - head * 2.6, neck + head * 0.3, cx - head * 3, neck + head * 1.5,
                       cx - head * 3.2, top + size);
        cairo_line_to(cr, cx + head * 3.2, top + size);
        cairo_curve_to(cr, cx + head * 3, neck + head * 1.5, cx + head * 2.6, neck + head * 0.3,
                       cx + head * 0.9, neck);
    }
    cairo_close_path(cr);
    fillVertical(cr, neck, top + size, coat, shade(coat, -0.3));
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
    cairo_arc(cr, cx, top + head * 1.3, head * 0.35, kPi * 0.2, kPi * 0.8);
    cairo_stroke(cr);
}

// Wisps of steam rising from (cx, bottom).
void steamWisps(cairo_t* cr, double cx, double bottom, double height, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.5, width * 0.12));
    for (double dx : {-0.6, 0.0, 0.6}) {
        double sx = cx + dx * width;
        cairo_move_to(cr, sx, bottom);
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
    fillVertical(cr, cy - ry, cy + ry, Rgb{0.22, 0.22, 0.22}, Rgb{0.42, 0.42, 0.4});
    cairo_new_path(cr);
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
        double hand = fx + ph * 0.86 * 0.14 * 1.8;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, ph * 0.05);
        cairo_move_to(cr, hand - pw * 0.03, top + ph * 0.34);
        cairo_line_to(cr, bx - bw * 0.28, by - ph * 0.06);
        source(cr, shade(kSepia, -0.55));
        cairo_stroke(cr);
        double bottleW = pw * 0.05, bottleH = ph * 0.17;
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
    photo(c, x + f, y + f, w - 2 * f, h - 2 * f, false,
          [&](double px, double py, double pw, double ph) {
              cairo_rectangle(cr, px, py, pw, ph);
              fillVertical(cr, py, py + ph, shade(kSepia, 0.45), shade(kSepia, 0.15));
              cairo_new_path(cr);
              person(cr, px + pw / 2, py + ph * 0.12, ph * 1.05, false);
          });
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
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, Rgb{0.3, 0.32, 0.34}, Rgb{0.46, 0.47, 0.47});
    cairo_new_path(cr);
    cairo_set_line_width(cr, std::max(1.0, h * 0.006));
    for (double ly = y + h * 0.04; ly < y + h; ly += h * 0.05) {
        cairo_move_to(cr, x, ly);
        for (double lx = x; lx <= x + w; lx += w * 0.05)
            cairo_line_to(cr, lx, ly + std::sin((lx - x) / w * kPi * 3) * h * 0.012);
    }
    source(cr, Rgb{0.6, 0.6, 0.6}, 0.35);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double sx = x + w * (0.08 + i * 0.1), sy = y + h * (0.78 - i * 0.08);
        oval(cr, sx, sy, w * 0.07, h * 0.12);
        fillVertical(cr, sy, sy + h * 0.12, Rgb{0.55, 0.54, 0.5}, Rgb{0.35, 0.34, 0.32});
        cairo_new_path(cr);
    }
    for (int i = 0; i < 8; ++i)
        glow(cr, x + w * (i % 2 ? 0.97 : 0.02) + dice.between(-20, 20), y + h * dice.between(0, 1),
             h * 0.25, Rgb{0.2, 0.35, 0.18}, 0.6);
    // The basin, a round stone, seen from above.
    double cx = x + w * 0.7, cy = y + h * 0.45, r = std::min(w, h) * 0.3;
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

// A battery lying on its side: the plus end to the right with its nub, a dark band at the minus
// end, and in the middle the light wrapper its printing is on.
void battery(Canvas& c, double x, double y, double w, double h, Rgb wrapper, bool lying = true) {
    cairo_t* cr = c.cr();
    if (lying) tableShadow(cr, x, y, w, h);
    double nub = w * 0.05, body = w - nub;
    rounded(cr, x + body - 2, y + h * 0.32, nub + 2, h * 0.36, h * 0.06);
    roundShade(cr, x + body, y + h * 0.32, nub, h * 0.36, kSteel, false);
    outline(cr, Rgb{0.35, 0.36, 0.38}, 1.2);
    rounded(cr, x, y, body, h, h * 0.1);
    roundShade(cr, x, y, body, h, wrapper, false);
    outline(cr, shade(wrapper, -0.6), 1.5);
    cairo_save(cr);
    rounded(cr, x, y, body, h, h * 0.1);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, body * 0.14, h);
    roundShade(cr, x, y, body * 0.14, h, Rgb{0.62, 0.55, 0.78}, false);
    cairo_new_path(cr);
    cairo_rectangle(cr, x + body - body * 0.05, y, body * 0.05, h);
    roundShade(cr, x, y, body, h, kSteel, false);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// A pair of barber's scissors lying closed, handles (two rings, one above the other) to the left,
// the blades pointing right, crossed at a screw.
void scissors(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    double cy = y + h / 2, ringR = h * 0.2, ringX = x + w * 0.136;
    double pivotX = x + w * 0.42, tip = x + w;
    tableShadow(cr, x, y + h * 0.1, w, h * 0.85);
    // Blades: each a long taper from the screw to the shared point.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, pivotX - w * 0.06, cy + s * h * 0.02);
        cairo_curve_to(cr, pivotX + w * 0.1, cy + s * h * 0.09, tip - w * 0.25, cy + s * h * 0.07,
                       tip, cy + s * h * 0.005);
        cairo_line_to(cr, tip - w * 0.02, cy);
        cairo_line_to(cr, pivotX - w * 0.06, cy);
        cairo_close_path(cr);
        roundShade(cr, x, cy + (s < 0 ? -h * 0.09 : 0), w, h * 0.09, kSteel, false);
        outline(cr, Rgb{0.3, 0.32, 0.35}, 1.5);
    }
    // The shanks from the screw back to the rings.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, pivotX, cy);
        cairo_curve_to(cr, pivotX - w * 0.1, cy, ringX + ringR * 1.2, cy + s * h * 0.1,
                       ringX + ringR * 0.9, cy + s * h * 0.25);
        source(cr, Rgb{0.3, 0.32, 0.35});
        cairo_set_line_width(cr, h * 0.07);
        cairo_stroke_preserve(cr);
        source(cr, kSteel);
        cairo_set_line_width(cr, h * 0.045);
        cairo_stroke(cr);
    }
    // The finger rings, in the rose plastic of the scissors' icon.
    for (double s : {-1.0, 1.0}) {
        double ry = cy + s * h * 0.25;
        cairo_new_path(cr);
        cairo_arc(cr, ringX, ry, ringR, 0, 2 * kPi);
        source(cr, Rgb{0.45, 0.1, 0.2});
        cairo_set_line_width(cr, h * 0.085);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* g =
            cairo_pattern_create_linear(0, ry - ringR - h * 0.04, 0, ry + ringR + h * 0.04);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.92, 0.3, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.18, 0.32);
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, h * 0.06);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
    }
    knob(cr, pivotX, cy, h * 0.035);
}

// The same scissors open and standing on their blade tips, the rings at the top, as their icon
// shows them: each half a ring, a shank down to the screw and a blade crossing to the far side.
void openScissors(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    const double cx = x + w / 2, pivotY = y + h * 0.5, side = std::min(w, h);
    const double ringR = side * 0.17, ringY = y + ringR + side * 0.05;
    floorShadow(cr, x + w * 0.05, y + h, w * 0.9, std::max(6.0, h * 0.07));
    const Rgb steelEdge{0.3, 0.32, 0.35};
    for (double s : {-1.0, 1.0}) {
        // The blade: from the screw down to its tip at the other side's foot, wide at the screw.
        const double tipX = cx - s * w * 0.36, tipY = y + h * 0.97;
        const double dx = tipX - cx, dy = tipY - pivotY, len = std::hypot(dx, dy);
        const double nx = -dy / len, ny = dx / len, wide = side * 0.075;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + nx * wide - dx * 0.08, pivotY + ny * wide - dy * 0.08);
        cairo_curve_to(cr, cx + nx * wide + dx * 0.5, pivotY + ny * wide + dy * 0.5,
                       tipX + nx * wide * 0.4, tipY + ny * wide * 0.4, tipX, tipY);
        cairo_curve_to(cr, tipX - nx * wide * 0.2, tipY - ny * wide * 0.2,
                       cx - nx * wide * 0.6 + dx * 0.5, pivotY - ny * wide * 0.6 + dy * 0.5,
                       cx - nx * wide * 0.6 - dx * 0.08, pivotY - ny * wide * 0.6 - dy * 0.08);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(cx + nx * wide, pivotY + ny * wide,
                                                         cx - nx * wide, pivotY - ny * wide);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.96, 0.98);
        cairo_pattern_add_color_stop_rgb(g, 0.5, kSteel.r, kSteel.g, kSteel.b);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.53, 0.58);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        outline(cr, steelEdge, std::max(1.2, side * 0.008));
    }
    for (double s : {-1.0, 1.0}) {
        // The shank from the ring on this side down to the screw.
        const double rx = cx + s * w * 0.24;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, rx - s * ringR * 0.35, ringY + ringR * 0.9);
        cairo_curve_to(cr, rx - s * ringR * 0.6, pivotY - side * 0.12, cx + s * side * 0.05,
                       pivotY - side * 0.06, cx, pivotY);
        source(cr, steelEdge);
        cairo_set_line_width(cr, side * 0.07);
        cairo_stroke_preserve(cr);
        source(cr, kSteel);
        cairo_set_line_width(cr, side * 0.045);
        cairo_stroke(cr);
        // The finger ring, in the rose plastic of the lying pair.
        cairo_new_path(cr);
        cairo_arc(cr, rx, ringY, ringR, 0, 2 * kPi);
        source(cr, Rgb{0.45, 0.1, 0.2});
        cairo_set_line_width(cr, side * 0.1);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, ringY - ringR - side * 0.05, 0,
                                                         ringY + ringR + side * 0.05);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.92, 0.3, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.18, 0.32);
        cairo_set_source(cr, g);
        cairo_set_line_width(cr, side * 0.07);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
    }
    knob(cr, cx, pivotY, side * 0.035);
}

// An old television on splayed legs, switched off: a wooden cabinet, the dark glass of its
// screen with only the room's light on it, two knobs beside it and rabbit-ear aerials on top.
void television(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    const double legs = h * 0.14, ears = h * 0.16;
    const double by = y + ears, bh = h - ears - legs;
    floorShadow(cr, x + w * 0.05, y + h, w * 0.9, std::max(6.0, h * 0.05));
    // The aerials, then the legs behind the cabinet.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, x + w * 0.5, by + bh * 0.02);
        cairo_line_to(cr, x + w * (0.5 + s * 0.17), y);
        source(cr, Rgb{0.25, 0.25, 0.27});
        cairo_set_line_width(cr, std::max(2.0, w * 0.012));
        cairo_stroke(cr);
        cairo_move_to(cr, x + w * (0.5 + s * 0.3), by + bh * 0.9);
        cairo_line_to(cr, x + w * (0.5 + s * 0.36), y + h - legs * 0.05);
        source(cr, Rgb{0.2, 0.15, 0.12});
        cairo_set_line_width(cr, std::max(3.0, w * 0.035));
        cairo_stroke(cr);
    }
    oval(cr, x + w * 0.44, by - bh * 0.05, w * 0.12, bh * 0.1);
    source(cr, Rgb{0.22, 0.22, 0.24});
    cairo_fill(cr);
    // The cabinet.
    shadedShape(c, x, by, w, bh, std::min(w, bh) * 0.08, false, kWood, Material::Wood, dice,
                shade(kWood, -0.6), 2, false);
    // The screen: dark grey-green glass, rounded as an old tube is, a dull sheen across it.
    const double sx = x + w * 0.07, sy = by + bh * 0.1, sw = w * 0.64, sh = bh * 0.8;
    rounded(cr, sx - w * 0.015, sy - bh * 0.02, sw + w * 0.03, sh + bh * 0.04, sh * 0.16);
    source(cr, Rgb{0.12, 0.11, 0.1});
    cairo_fill(cr);
    rounded(cr, sx, sy, sw, sh, sh * 0.14);
    cairo_pattern_t* g = cairo_pattern_create_radial(sx + sw * 0.4, sy + sh * 0.4, sh * 0.05,
                                                     sx + sw * 0.5, sy + sh * 0.5, sw * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.3, 0.34, 0.33);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.12, 0.12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    rounded(cr, sx, sy, sw, sh, sh * 0.14);
    cairo_clip(cr);
    poly(cr,
         {{sx, sy + sh * 0.45}, {sx + sw * 0.55, sy}, {sx + sw * 0.8, sy}, {sx, sy + sh * 0.8}});
    source(cr, Rgb{1, 1, 1}, 0.07);
    cairo_fill(cr);
    cairo_restore(cr);
    // The knobs and the grille of the speaker under them.
    const double kx = x + w * 0.855;
    for (double t : {0.25, 0.5})
        knob(cr, kx, by + bh * t, std::min(w * 0.05, bh * 0.09));
    cairo_set_line_width(cr, std::max(1.0, bh * 0.012));
    for (int i = 0; i < 5; ++i) {
        const double ly = by + bh * (0.66 + i * 0.05);
        cairo_move_to(cr, kx - w * 0.07, ly);
        cairo_line_to(cr, kx + w * 0.07, ly);
    }
    source(cr, shade(kWood, -0.6), 0.8);
    cairo_stroke(cr);
}

// A handleless teacup on a wooden saucer, its tea gone cold: no steam, the green surface still.
void teacup(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    const Rgb clay{0.9, 0.87, 0.8};
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.07));
    // The saucer, seen a little from above.
    const double saucerH = h * 0.22;
    oval(cr, x, y + h - saucerH, w, saucerH);
    fillVertical(cr, y + h - saucerH, y + h, shade(kWood, 0.05), shade(kWood, -0.45));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    woodGrain(cr, x, y + h - saucerH, w, saucerH, kWood, dice, false);
    cairo_restore(cr);
    outline(cr, shade(kWood, -0.6), 1.5);
    // The cup: a little wider at the mouth than at its foot, a blue band round it.
    const double cx = x + w / 2, top = y + h * 0.08, foot = y + h - saucerH * 0.55;
    const double mouth = w * 0.36, base = w * 0.27, lip = h * 0.1;
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - mouth, top + lip / 2);
        cairo_curve_to(cr, cx - mouth, foot - h * 0.2, cx - base, foot - h * 0.05, cx - base, foot);
        cairo_line_to(cr, cx + base, foot);
        cairo_curve_to(cr, cx + base, foot - h * 0.05, cx + mouth, foot - h * 0.2, cx + mouth,
                       top + lip / 2);
        cairo_close_path(cr);
    };
    // Glazed clay: softly round, not the hard sheen of metal.
    body();
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - mouth, 0, cx + mouth, 0);
    const Rgb edge = shade(clay, -0.3), lit = shade(clay, 0.5), far = shade(clay, -0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(g, 0.3, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, clay.r, clay.g, clay.b);
    cairo_pattern_add_color_stop_rgb(g, 1, far.r, far.g, far.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    body();
    cairo_clip(cr);
    cairo_rectangle(cr, x, top + (foot - top) * 0.55, w, (foot - top) * 0.09);
    source(cr, Rgb{0.2, 0.32, 0.55}, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    body();
    outline(cr, shade(clay, -0.55), 1.5);
    // The mouth and the cold tea in it.
    oval(cr, cx - mouth, top, mouth * 2, lip);
    source(cr, shade(clay, 0.3));
    cairo_fill(cr);
    oval(cr, cx - mouth * 0.88, top + lip * 0.12, mouth * 1.76, lip * 0.8);
    fillVertical(cr, top, top + lip, Rgb{0.42, 0.5, 0.2}, Rgb{0.6, 0.66, 0.3});
    cairo_new_path(cr);
}

// An aluminium kettle: a squat round body with a lid and its knob, a spout rising to the left and
// a bail handle arching over the top.
void kettle(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    const Rgb alu{0.78, 0.8, 0.82};
    const double cx = x + w * 0.55, bodyTop = y + h * 0.38, bodyW = w * 0.7;
    floorShadow(cr, cx - bodyW * 0.55, y + h, bodyW * 1.1, std::max(6.0, h * 0.06));
    // The handle behind the lid: a black grip on a wire bail, no higher than the place.
    const double bail = std::min(bodyW * 0.4, bodyTop - y + h * 0.02 - w * 0.025);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, cx, bodyTop + h * 0.02, bail, kPi * 1.08, kPi * 1.92);
    source(cr, Rgb{0.35, 0.36, 0.38});
    cairo_set_line_width(cr, std::max(2.0, w * 0.018));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, bodyTop + h * 0.02, bail, kPi * 1.3, kPi * 1.7);
    source(cr, Rgb{0.12, 0.12, 0.12});
    cairo_set_line_width(cr, std::max(4.0, w * 0.05));
    cairo_stroke(cr);
    // The spout, from the body's lower left up and out.
    poly(cr, {{cx - bodyW * 0.38, y + h * 0.7},
              {x + w * 0.03, y + h * 0.38},
              {x + w * 0.09, y + h * 0.35},
              {cx - bodyW * 0.3, y + h * 0.56}});
    roundShade(cr, x, y + h * 0.35, w * 0.3, h * 0.35, alu, false);
    outline(cr, shade(alu, -0.55), 1.5);
    // The body: a dome over a rounded foot.
    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - bodyW / 2, y + h * 0.88);
        cairo_curve_to(cr, cx - bodyW / 2, y + h * 0.6, cx - bodyW * 0.42, bodyTop, cx, bodyTop);
        cairo_curve_to(cr, cx + bodyW * 0.42, bodyTop, cx + bodyW / 2, y + h * 0.6, cx + bodyW / 2,
                       y + h * 0.88);
        cairo_curve_to(cr, cx + bodyW / 2, y + h, cx - bodyW / 2, y + h, cx - bodyW / 2,
                       y + h * 0.88);
        cairo_close_path(cr);
    };
    body();
    roundShade(cr, cx - bodyW / 2, bodyTop, bodyW, y + h - bodyTop, alu, true);
    cairo_new_path(cr);
    body();
    outline(cr, shade(alu, -0.55), 1.5);
    // The lid and its knob.
    oval(cr, cx - bodyW * 0.2, bodyTop - h * 0.03, bodyW * 0.4, h * 0.08);
    roundShade(cr, cx - bodyW * 0.2, bodyTop - h * 0.03, bodyW * 0.4, h * 0.08, alu, true);
    outline(cr, shade(alu, -0.55), 1.2);
    oval(cr, cx - bodyW * 0.05, bodyTop - h * 0.09, bodyW * 0.1, h * 0.08);
    source(cr, Rgb{0.12, 0.12, 0.12});
    cairo_fill(cr);
}

// A wicker laundry basket seen from above: the woven wall inside a thick braided rim, the weave
// darker towards the bottom of the basket.
void wickerBasket(Canvas& c, double x, double y, double w, double h, Rgb cane) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x + w * 0.04, y + h * 0.98, w * 0.92, std::max(6.0, h * 0.05));
    auto weave = [&](double ox, double oy, double ow, double oh, Rgb base, double alpha) {
        cairo_save(cr);
        oval(cr, ox, oy, ow, oh);
        cairo_clip(cr);
        const double step = std::max(6.0, std::min(ow, oh) * 0.045);
        cairo_set_line_width(cr, std::max(1.0, step * 0.22));
        for (double t = -oh; t < ow + oh; t += step) {
            cairo_move_to(cr, ox + t, oy);
            cairo_line_to(cr, ox + t - oh, oy + oh);
            cairo_move_to(cr, ox + t - oh, oy);
            cairo_line_to(cr, ox + t, oy + oh);
        }
        source(cr, shade(base, -0.55), alpha);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    oval(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(cane, 0.2), shade(cane, -0.25));
    weave(x, y, w, h, cane, 0.35);
    // The inside: the far wall lit, the bottom in shade.
    const double in = std::min(w, h) * 0.09;
    const double ix = x + in, iy = y + in, iw = w - 2 * in, ih = h - 2 * in;
    oval(cr, ix, iy, iw, ih);
    fillVertical(cr, iy, iy + ih, shade(cane, -0.1), shade(cane, -0.5));
    weave(ix, iy, iw, ih, shade(cane, -0.2), 0.4);
    cairo_save(cr);
    oval(cr, ix, iy, iw, ih);
    cairo_clip(cr);
    glow(cr, ix + iw / 2, iy + ih * 0.65, iw * 0.5, Rgb{0.1, 0.07, 0.03}, 0.45);
    cairo_restore(cr);
    // The braided rim.
    oval(cr, x + in * 0.5, y + in * 0.5, w - in, h - in);
    source(cr, shade(cane, -0.45));
    cairo_set_line_width(cr, in * 0.95);
    cairo_stroke_preserve(cr);
    const double dashes[] = {in * 0.7, in * 0.35};
    cairo_set_dash(cr, dashes, 2, 0);
    source(cr, shade(cane, 0.25));
    cairo_set_line_width(cr, in * 0.6);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The front desk's service bell: a brass dome on a black base, the plunger on its top.
void deskBell(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    const Rgb brass{0.85, 0.68, 0.3};
    const double cx = x + w / 2, baseH = h * 0.2, domeW = std::min(w * 0.8, h * 1.3);
    floorShadow(cr, x + w * 0.05, y + h, w * 0.9, std::max(6.0, h * 0.08));
    oval(cr, x + w * 0.05, y + h - baseH, w * 0.9, baseH);
    fillVertical(cr, y + h - baseH, y + h, Rgb{0.25, 0.24, 0.26}, Rgb{0.05, 0.05, 0.06});
    // The plunger, then the dome over its foot.
    const double domeTop = y + h * 0.3;
    rounded(cr, cx - w * 0.03, y, w * 0.06, domeTop - y + h * 0.05, w * 0.02);
    roundShade(cr, cx - w * 0.03, y, w * 0.06, domeTop - y, kSteel, true);
    cairo_new_path(cr);
    oval(cr, cx - w * 0.07, y, w * 0.14, h * 0.08);
    source(cr, shade(kSteel, 0.2));
    cairo_fill(cr);
    const double foot = y + h - baseH * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - domeW / 2, foot);
    cairo_curve_to(cr, cx - domeW / 2, domeTop - h * 0.05, cx + domeW / 2, domeTop - h * 0.05,
                   cx + domeW / 2, foot);
    cairo_close_path(cr);
    roundShade(cr, cx - domeW / 2, domeTop, domeW, foot - domeTop, brass, true);
    outline(cr, shade(brass, -0.6), 1.5);
    glow(cr, cx - domeW * 0.18, domeTop + (foot - domeTop) * 0.35, domeW * 0.16, Rgb{1, 0.97, 0.85},
         0.6);
}

// One scissor blade seen close: a long steel taper, its edge ground bright.
void blade(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    tableShadow(cr, x, y, w, h);
    poly(cr, {{x, y}, {x + w * 0.85, y + h * 0.2}, {x + w, y + h}, {x, y + h}});
    roundShade(cr, x, y, w, h, kSteel, false);
    outline(cr, Rgb{0.3, 0.32, 0.35}, 1.5);
    poly(cr, {{x, y + h * 0.8}, {x + w * 0.97, y + h * 0.85}, {x + w, y + h}, {x, y + h}});
    source(cr, Rgb{1, 1, 1}, 0.7);
    cairo_fill(cr);
}

// A key of the given metal, drawn as the keys seen close are: a round bow with a hole for the
// ring, a long shank and two teeth under its end. It lies along the rect where that is long,
// hangs bow up where it is tall, and lies slanted, bow at the top right, where it is near
// square, as the keys of the inventory do.
void key(Canvas& c, double x, double y, double w, double h, Rgb metal) {
    cairo_t* cr = c.cr();
    // In the key's own units (length 1 from the bow's edge to the shank's tip): the bow of
    // radius 0.195 round (0.195, 0), the teeth reaching 0.225 under the middle line.
    const double bowR = 0.195, top = -bowR, bottom = 0.225;
    const double aspect = w / h;
    const double angle = aspect >= 2.2 ? 0 : aspect <= 1 / 2.2 ? kPi / 2 : 3 * kPi / 4;
    const double ca = std::abs(std::cos(angle)), sa = std::abs(std::sin(angle));
    const double T = bottom - top;
    const double len = std::min(w / (ca + T * sa), h / (sa + T * ca));
    if (len <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_rotate(cr, angle);
    // Slanted, the teeth face down rather than up.
    if (angle > kPi / 2) cairo_scale(cr, 1, -1);
    cairo_scale(cr, len, len);
    cairo_translate(cr, -0.5, -(top + bottom) / 2);
    const double px = 1 / len;  // one picture pixel in the key's units
    const Rgb dark = shade(metal, -0.6);
    auto body = [&] {
        rounded(cr, bowR * 1.6, -0.065, 1 - bowR * 1.6, 0.13, 0.03);  // starts the path
        cairo_new_sub_path(cr);
        cairo_arc(cr, bowR, 0, bowR, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, bowR * 0.75, 0, bowR * 0.3, 2 * kPi, 0);
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, 0.77, 0.05, 0.077, 0.145);
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, 0.9, 0.05, 0.077, 0.175);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    };
    // Its shadow, a little off on whatever it lies or hangs on.
    cairo_save(cr);
    cairo_translate(cr, 6 * px, 8 * px);
    body();
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    body();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgb light = shade(metal, 0.5), mid = metal, deep = shade(metal, -0.45);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    source(cr, dark, 0.9);
    cairo_set_line_width(cr, 1.6 * px);
    cairo_stroke(cr);
    // The shine along the shank's top and round the bow.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, bowR, 0, bowR * 0.82, kPi * 1.05, kPi * 1.55);
    cairo_move_to(cr, bowR * 1.8, -0.035);
    cairo_line_to(cr, 0.95, -0.035);
    source(cr, Rgb{1, 1, 0.95}, 0.6);
    cairo_set_line_width(cr, 3 * px);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A cardboard box with a lid, seen from the front and a little above: the lid's top, its rim
// over the box (where a tape would seal it), and the box below.
void carton(Canvas& c, double x, double y, double w, double h, Rgb kraft, Dice& dice) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.05));
    double rim = y + h * 0.45, topH = h * 0.14;
    shadedShape(c, x + w * 0.02, rim - h * 0.02, w * 0.96, y + h - rim + h * 0.02, 4, false,
                shade(kraft, -0.08), Material::Paper, dice, shade(kraft, -0.5), 1.5, false);
    // The lid's shadow on the box, then the lid.
    cairo_rectangle(cr, x + w * 0.02, rim, w * 0.96, h * 0.05);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    poly(
        cr,
        {{x + w * 0.03, y + topH}, {x + w * 0.08, y}, {x + w * 0.92, y}, {x + w * 0.97, y + topH}});
    fillVertical(cr, y, y + topH, shade(kraft, 0.25), shade(kraft, 0.1));
    cairo_new_path(cr);
    shadedShape(c, x, y + topH, w, rim - y - topH, 3, false, kraft, Material::Paper, dice,
                shade(kraft, -0.5), 1.5, false);
    // The corrugated cut edge along the lid's top and the creases of the box's corners.
    cairo_set_line_width(cr, 1);
    for (double cx = x + w * 0.01; cx < x + w; cx += std::max(3.0, w * 0.008)) {
        cairo_move_to(cr, cx, y + topH);
        cairo_line_to(cr, cx, y + topH + std::max(2.0, h * 0.012));
    }
    source(cr, shade(kraft, -0.45), 0.7);
    cairo_stroke(cr);
    for (double cx : {x + w * 0.12, x + w * 0.88}) {
        cairo_move_to(cr, cx, rim + h * 0.05);
        cairo_line_to(cr, cx, y + h);
    }
    source(cr, shade(kraft, -0.3), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The same box cut open: the lid gone, the dark inside at its top, two flaps folded out.
void openCarton(Canvas& c, double x, double y, double w, double h, Rgb kraft, Dice& dice) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.05));
    double topH = h * 0.14;
    for (double s : {-1.0, 1.0}) {
        double edge = s < 0 ? x + w * 0.06 : x + w * 0.94;
        poly(cr, {{edge, y + topH},
                  {edge + s * w * 0.1, y + topH * 0.2},
                  {x + w * 0.5 + s * w * 0.05, y},
                  {x + w * 0.5, y + topH * 0.3}});
        fillVertical(cr, y, y + topH, shade(kraft, 0.2), shade(kraft, -0.1));
        cairo_new_path(cr);
    }
    poly(cr, {{x + w * 0.03, y + topH * 1.2},
              {x + w * 0.08, y + topH * 0.3},
              {x + w * 0.92, y + topH * 0.3},
              {x + w * 0.97, y + topH * 1.2}});
    fillVertical(cr, y, y + topH, Rgb{0.1, 0.08, 0.06}, Rgb{0.25, 0.2, 0.15});
    cairo_new_path(cr);
    shadedShape(c, x, y + topH * 1.2, w, h - topH * 1.2, 3, false, kraft, Material::Paper, dice,
                shade(kraft, -0.5), 1.5, false);
    cairo_set_line_width(cr, 1.5);
    for (double cx : {x + w * 0.12, x + w * 0.88}) {
        cairo_move_to(cr, cx, y + topH * 1.3);
        cairo_line_to(cr, cx, y + h);
    }
    source(cr, shade(kraft, -0.3), 0.5);
    cairo_stroke(cr);
}

// A flashlight lying on its side, seen from the side: a ribbed tail cap at the left, the grip,
// and the wider head at the right where the light comes out.
void flashlight(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    tableShadow(cr, x, y, w, h);
    // The colours of the flashlight's icon: a pale lilac body, a dark head.
    const Rgb body{0.86, 0.84, 0.93};
    double head = w * 0.22;
    rounded(cr, x + w * 0.04, y + h * 0.14, w - head - w * 0.02, h * 0.72, h * 0.16);
    roundShade(cr, x, y + h * 0.14, w, h * 0.72, body, false);
    outline(cr, Rgb{0.12, 0.13, 0.15}, 1.5);
    rounded(cr, x, y + h * 0.18, w * 0.08, h * 0.64, h * 0.12);
    roundShade(cr, x, y + h * 0.18, w * 0.08, h * 0.64, Rgb{0.7, 0.66, 0.82}, false);
    cairo_new_path(cr);
    cairo_set_line_width(cr, std::max(1.0, w * 0.004));
    for (double gx = x + w * 0.62; gx < x + w - head - w * 0.04; gx += w * 0.018) {
        cairo_move_to(cr, gx, y + h * 0.18);
        cairo_line_to(cr, gx, y + h * 0.82);
    }
    source(cr, Rgb{0.45, 0.42, 0.55}, 0.5);
    cairo_stroke(cr);
    poly(cr, {{x + w - head - w * 0.03, y + h * 0.14},
              {x + w - head * 0.25, y},
              {x + w, y},
              {x + w, y + h},
              {x + w - head * 0.25, y + h},
              {x + w - head - w * 0.03, y + h * 0.86}});
    roundShade(cr, x, y, w, h, Rgb{0.25, 0.25, 0.3}, false);
    outline(cr, Rgb{0.3, 0.32, 0.35}, 1.5);
}

// The flashlight's glass seen at a slant: a bright reflector ring round a pale lens, unlit.
void lens(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    oval(cr, x, y, w, h);
    roundShade(cr, x, y, w, h, kSteel, true);
    outline(cr, Rgb{0.3, 0.32, 0.35}, 1.5);
    oval(cr, x + w * 0.14, y + h * 0.12, w * 0.72, h * 0.76);
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w * 0.4, y + h * 0.35, w * 0.05, x + w / 2,
                                                     y + h / 2, w * 0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.78, 0.82, 0.86);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.6, 0.66);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, x + w / 2, y + h / 2, std::min(w, h) * 0.08, 0, 2 * kPi);
    source(cr, Rgb{0.85, 0.78, 0.55});
    cairo_fill(cr);
}

// An old electric hot plate: an enamel box, the coiled ring on its top, a dial at the front.
void hotPlate(Canvas& c, double x, double y, double w, double h, Dice& dice) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.05, std::max(6.0, h * 0.06));
    const Rgb enamel{0.86, 0.84, 0.78};
    double top = h * 0.4;
    poly(cr, {{x, y + top}, {x + w * 0.08, y}, {x + w * 0.92, y}, {x + w, y + top}});
    fillVertical(cr, y, y + top, shade(enamel, 0.1), shade(enamel, -0.1));
    outline(cr, shade(enamel, -0.6), 1.5);
    double cx = x + w / 2, cy = y + top * 0.5;
    oval(cr, cx - w * 0.3, cy - top * 0.38, w * 0.6, top * 0.76);
    source(cr, Rgb{0.18, 0.17, 0.17});
    cairo_fill(cr);
    cairo_set_line_width(cr, std::max(1.5, top * 0.05));
    for (double t : {0.85, 0.62, 0.4, 0.18}) {
        oval(cr, cx - w * 0.3 * t, cy - top * 0.38 * t, w * 0.6 * t, top * 0.76 * t);
        source(cr, Rgb{0.45, 0.4, 0.38});
        cairo_stroke(cr);
    }
    shadedShape(c, x, y + top, w, h - top, 4, false, enamel, Material::Plain, dice,
                shade(enamel, -0.6), 1.5, false);
    knob(cr, x + w * 0.82, y + top + (h - top) * 0.5, std::max(3.0, (h - top) * 0.18));
}

// A fuse's steel end cap seen end on: its rim, the pressed face and the solder dot in the middle.
void fuseCap(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    tableShadow(cr, x, y, w, h);
    oval(cr, x, y, w, h);
    roundShade(cr, x, y, w, h, kSteel, true);
    outline(cr, Rgb{0.3, 0.32, 0.35}, 2);
    oval(cr, x + w * 0.1, y + h * 0.1, w * 0.8, h * 0.8);
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w * 0.38, y + h * 0.35, w * 0.05,
                                                     x + w / 2, y + h / 2, w * 0.42);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.97, 0.98, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.58, 0.62);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, x + w / 2, y + h / 2, std::min(w, h) * 0.09, 0, 2 * kPi);
    source(cr, Rgb{0.6, 0.6, 0.58});
    cairo_fill_preserve(cr);
    outline(cr, Rgb{0.35, 0.35, 0.35}, 1.5);
}

// A piece of glass tube seen close, lit from above: what lies inside stays in sight.
void glassTube(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    tableShadow(cr, x, y, w, h);
    rounded(cr, x, y, w, h, h * 0.1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.68, 0.72, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0.2, 0.95, 0.98, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.8, 0.88, 0.9, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.62, 0.66, 0.8);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    outline(cr, Rgb{0.4, 0.5, 0.52}, 1.5, 0.6);
    rounded(cr, x + w * 0.02, y + h * 0.12, w * 0.96, h * 0.08, h * 0.04);
    source(cr, Rgb{1, 1, 1}, 0.6);
    cairo_fill(cr);
}

// A glass cartridge fuse: steel caps at both ends, the thin wire strung through the glass.
void fuse(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    tableShadow(cr, x, y, w, h);
    double cap = w * 0.2, gy = y + h * 0.14, gh = h * 0.72;
    rounded(cr, x + cap * 0.8, gy, w - cap * 1.6, gh, gh * 0.1);
    roundShade(cr, x, gy, w, gh, Rgb{0.78, 0.86, 0.88}, false);
    cairo_new_path(cr);
    rounded(cr, x + cap * 0.8, gy, w - cap * 1.6, gh, gh * 0.1);
    outline(cr, Rgb{0.4, 0.5, 0.52}, 1.2, 0.6);
    cairo_set_line_width(cr, std::max(1.5, h * 0.025));
    cairo_move_to(cr, x + cap, y + h / 2);
    cairo_curve_to(cr, x + w * 0.4, y + h * 0.44, x + w * 0.6, y + h * 0.56, x + w - cap,
                   y + h / 2);
    source(cr, Rgb{0.35, 0.3, 0.25});
    cairo_stroke(cr);
    rounded(cr, x + cap, gy + gh * 0.1, w - cap * 2, gh * 0.14, gh * 0.07);
    source(cr, Rgb{1, 1, 1}, 0.55);
    cairo_fill(cr);
    for (double cx : {x, x + w - cap}) {
        rounded(cr, cx, y, cap, h, h * 0.12);
        roundShade(cr, cx, y, cap, h, kSteel, false);
        outline(cr, Rgb{0.3, 0.32, 0.35}, 1.5);
        cairo_rectangle(cr, cx + (cx == x ? cap * 0.82 : 0), y, cap * 0.18, h);
        source(cr, Rgb{0, 0, 0}, 0.15);
        cairo_fill(cr);
    }
}

// A thick glass milk bottle, wide-mouthed, standing: empty, with cold water, or with warm water
// (a rosy glow), a paper label round its belly.
void bottle(Canvas& c, double x, double y, double w, double h, Rgb fill, bool empty) {
    cairo_t* cr = c.cr();
    floorShadow(cr, x, y + h, w * 1.1, std::max(6.0, h * 0.03));
    double cx = x + w / 2, neck = w * 0.3, mouth = y + h * 0.04;
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - neck, mouth);
        cairo_line_to(cr, cx - neck, y + h * 0.16);
        cairo_curve_to(cr, cx - neck, y + h * 0.26, x, y + h * 0.26, x, y + h * 0.38);
        cairo_line_to(cr, x, y + h - w * 0.15);
        cairo_curve_to(cr, x, y + h, x, y + h, x + w * 0.15, y + h);
        cairo_line_to(cr, x + w - w * 0.15, y + h);
        cairo_curve_to(cr, x + w, y + h, x + w, y + h, x + w, y + h - w * 0.15);
        cairo_line_to(cr, x + w, y + h * 0.38);
        cairo_curve_to(cr, x + w, y + h * 0.26, cx + neck, y + h * 0.26, cx + neck, y + h * 0.16);
        cairo_line_to(cr, cx + neck, mouth);
        cairo_close_path(cr);
    };
    // The glass, then what is in it, then the shine.
    path();
    roundShade(cr, x, y, w, h, Rgb{0.84, 0.9, 0.93}, true);
    cairo_new_path(cr);
    if (!empty) {
        cairo_save(cr);
        path();
        cairo_clip(cr);
        double level = y + h * 0.3;
        cairo_rectangle(cr, x, level, w, y + h - level);
        roundShade(cr, x, level, w, y + h - level, fill, true);
        cairo_new_path(cr);
        oval(cr, x, level - w * 0.04, w, w * 0.08);
        source(cr, shade(fill, 0.4), 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    path();
    cairo_clip(cr);
    rounded(cr, x + w * 0.14, y + h * 0.3, w * 0.1, h * 0.6, w * 0.05);
    source(cr, Rgb{1, 1, 1}, 0.5);
    cairo_fill(cr);
    // The printed paper label.
    double ly = y + h * 0.45, lh = h * 0.34;
    cairo_rectangle(cr, x, ly, w, lh);
    roundShade(cr, x, ly, w, lh, Rgb{0.97, 0.95, 0.88}, true);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, ly + lh * 0.08, w, lh * 0.07);
    cairo_rectangle(cr, x, ly + lh * 0.85, w, lh * 0.07);
    source(cr, Rgb{0.25, 0.45, 0.75}, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    path();
    outline(cr, Rgb{0.45, 0.55, 0.6}, 2, 0.7);
    // The thick rim of the mouth.
    rounded(cr, cx - neck * 1.12, mouth - h * 0.015, neck * 2.24, h * 0.04, h * 0.02);
    roundShade(cr, cx - neck * 1.12, mouth, neck * 2.24, h * 0.04, Rgb{0.85, 0.92, 0.95}, true);
    outline(cr, Rgb{0.45, 0.55, 0.6}, 1.5, 0.7);
}

}  // namespace

const std::vector<std::string>& thingKinds() {
    static const std::vector<std::string> kinds = {
        "stool",       "stoolbucket",   "toolbox",     "keyboard", "firewood", "umbrellastand",
        "photo-basin", "photo-founder", "gardenbelow", "lever",    "tag",      "hangingsign",
        "battery",     "scissors",      "blade",       "fuse",     "bottle",   "carton",
        "cartonopen",  "flashlight",    "lens",        "hotplate", "fusecap",  "glasstube",
        "key",         "bucket",        "television",  "teacup",   "kettle",   "wickerbasket",
        "deskbell"};
    return kinds;
}

bool drawThing(Canvas& c, const std::string& kind, double x, double y, double w, double h, Rgb fill,
               Dice& dice) {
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
    } else if (kind == "photo-basin") {
        founderAtBasin(c, x, y, w, h);
    } else if (kind == "photo-founder") {
        founderPortrait(c, x, y, w, h);
    } else if (kind == "gardenbelow") {
        gardenBelow(c, x, y, w, h, dice);
    } else if (kind == "lever") {
        lever(c, x, y, w, h, fill, dice);
    } else if (kind == "tag") {
        tag(c, x, y, w, h, fill, dice);
    } else if (kind == "hangingsign") {
        hangingSign(c, x, y, w, h, fill, dice);
    } else if (kind == "battery") {
        // The green of the batteries' icon and of the batteries seen in the rooms.
        const Rgb green{0.62, 0.88, 0.5};
        if (h > w) {
            // Standing on its minus end, as in the batteries' icon.
            cairo_t* cr = c.cr();
            floorShadow(cr, x - w * 0.05, y + h, w * 1.1, std::max(6.0, h * 0.06));
            cairo_save(cr);
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_rotate(cr, -kPi / 2);
            battery(c, -h / 2, -w / 2, h, w, green, false);
            cairo_restore(cr);
        } else {
            battery(c, x, y, w, h, green);
        }
    } else if (kind == "scissors") {
        // Lying closed where the place is long enough for it, else open on their tips.
        if (w >= h * 1.6)
            scissors(c, x, y, w, h);
        else
            openScissors(c, x, y, w, h);
    } else if (kind == "television") {
        television(c, x, y, w, h, dice);
    } else if (kind == "teacup") {
        teacup(c, x, y, w, h, dice);
    } else if (kind == "kettle") {
        kettle(c, x, y, w, h);
    } else if (kind == "wickerbasket") {
        wickerBasket(c, x, y, w, h, fill);
    } else if (kind == "deskbell") {
        deskBell(c, x, y, w, h);
    } else if (kind == "key") {
        key(c, x, y, w, h, fill);
    } else if (kind == "bucket") {
        floorShadow(c.cr(), x, y + h, w * 1.05, std::max(6.0, h * 0.06));
        bucket(c, x, y, w, h, dice);
    } else if (kind == "blade") {
        blade(c, x, y, w, h);
    } else if (kind == "carton") {
        carton(c, x, y, w, h, fill, dice);
    } else if (kind == "cartonopen") {
        openCarton(c, x, y, w, h, fill, dice);
    } else if (kind == "flashlight") {
        // No stubbier than it is: in a place too high for it, it lies on the place's floor.
        const double lying = std::min(h, w / 2.6);
        flashlight(c, x, y + h - lying, w, lying);
    } else if (kind == "lens") {
        lens(c, x, y, w, h);
    } else if (kind == "hotplate") {
        hotPlate(c, x, y, w, h, dice);
    } else if (kind == "fusecap") {
        fuseCap(c, x, y, w, h);
    } else if (kind == "glasstube") {
        glassTube(c, x, y, w, h);
    } else if (kind == "fuse") {
        fuse(c, x, y, w, h);
    } else if (kind == "bottle") {
        bool empty = fill.r > 0.7 && fill.g > 0.85 && fill.b > 0.9;  // the glass colour itself
        bottle(c, x, y, w, h, fill, empty);
    } else {
        return false;
    }
    return true;
}

void waxedBasinTop(cairo_t* cr, double cx, double cy, double rx, double ry) {
    waxedBowl(cr, cx, cy, rx, ry);
}

}  // namespace pictures::paint
