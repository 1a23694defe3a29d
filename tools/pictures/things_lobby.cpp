// The lobby's and the flat's things: the television, a teacup, the kettle, the laundry basket,
// the desk bell and the hot plate.
#include "tools/pictures/things_art.hpp"
#include "tools/pictures/things_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/illustration.hpp"

namespace pictures::paint::things {

namespace {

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

}  // namespace

bool drawLobbyThing(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                    Rgb fill, Dice& dice) {
    if (kind == "television") {
        television(c, x, y, w, h, dice);
    } else if (kind == "teacup") {
        teacup(c, x, y, w, h, dice);
    } else if (kind == "kettle") {
        kettle(c, x, y, w, h);
    } else if (kind == "wickerbasket") {
        wickerBasket(c, x, y, w, h, fill);
    } else if (kind == "deskbell") {
        deskBell(c, x, y, w, h);
    } else if (kind == "hotplate") {
        hotPlate(c, x, y, w, h, dice);
    } else {
        return false;
    }
    return true;
}

}  // namespace pictures::paint::things
