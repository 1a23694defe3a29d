// Items the player carries, seen close: batteries, scissors and a blade, a key, the
// flashlight and its lens.
#include "tools/pictures/things_art.hpp"
#include "tools/pictures/things_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/illustration.hpp"

namespace pictures::paint::things {

namespace {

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

}  // namespace

bool drawItem(Canvas& c, const std::string& kind, double x, double y, double w, double h,
              Rgb fill) {
    if (kind == "battery") {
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
    } else if (kind == "key") {
        key(c, x, y, w, h, fill);
    } else if (kind == "blade") {
        blade(c, x, y, w, h);
    } else if (kind == "flashlight") {
        // No stubbier than it is: in a place too high for it, it lies on the place's floor.
        const double lying = std::min(h, w / 2.6);
        flashlight(c, x, y + h - lying, w, lying);
    } else if (kind == "lens") {
        lens(c, x, y, w, h);
    } else {
        return false;
    }
    return true;
}

}  // namespace pictures::paint::things
