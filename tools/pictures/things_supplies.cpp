// Supplies about the house: cardboard boxes, a cartridge fuse and its parts, the milk bottle.
#include "tools/pictures/things_art.hpp"
#include "tools/pictures/things_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/illustration.hpp"

namespace pictures::paint::things {

namespace {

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

bool drawSupply(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                Rgb fill, Dice& dice) {
    if (kind == "carton") {
        carton(c, x, y, w, h, fill, dice);
    } else if (kind == "cartonopen") {
        openCarton(c, x, y, w, h, fill, dice);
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

}  // namespace pictures::paint::things
