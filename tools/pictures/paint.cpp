// The paint's strokes every illustrated picture is made of: paths, gradients, glows and shadows.
#include "tools/pictures/paint.hpp"

#include <algorithm>
#include <cmath>

namespace pictures::paint {

void source(cairo_t* cr, Rgb c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

void rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void oval(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, std::max(w / 2, 0.5), std::max(h / 2, 0.5));
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
    cairo_new_path(cr);
    for (auto& p : pts)
        cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
}

// A vertical gradient from top to bottom colour over [y0, y1] filling the current path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// A soft round glow: colour at the centre fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, alpha * 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A blurred shadow on the floor under an object standing at (x .. x+w, bottom).
void floorShadow(cairo_t* cr, double x, double bottom, double w, double depth) {
    double cx = x + w / 2, cy = bottom - depth * 0.1;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w * 0.62, std::max(depth, 4.0));
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.42);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, 0.18);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// A soft drop shadow behind a shape on a wall: the shape's outline, widened and faded.
void wallShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread) {
    for (int i = 6; i >= 1; --i) {
        double s = spread * i / 6.0;
        rounded(cr, x - s * 0.5 + spread * 0.25, y - s * 0.3 + spread * 0.5, w + s, h + s, r + s);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.05);
        cairo_fill(cr);
    }
}

void knob(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx + r * 0.3, cy + r * 0.4, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.4, 0.12);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void groundShadow(Canvas& c, double x, double y, double w, double h) {
    if (y + h > c.height() * 0.7) floorShadow(c.cr(), x, y + h, w * 1.08, std::max(6.0, h * 0.05));
}

}  // namespace pictures::paint
