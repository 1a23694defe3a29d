/*
 * Draws shapes and centred text onto one cairo image surface. Each drawing call starts a new path
 * and sets its own colour before it paints, so no path or colour carries over from the call
 * before, and later calls paint over earlier ones. Joins and caps are set once, in the
 * constructors.
 */
#include "tools/pictures/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pictures {

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface.get())) {
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

Canvas::Canvas(int width, int height, double pixelScale)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           static_cast<int>(std::ceil(width * pixelScale)),
                                           static_cast<int>(std::ceil(height * pixelScale)))),
      m_cr(cairo_create(m_surface.get())) {
    // From here on drawing is in units, line widths included, while the surface is in pixels: 101
    // x 50 at 1.5 makes 152 x 75.
    cairo_scale(cr(), pixelScale, pixelScale);
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

void Canvas::roundedPath(double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap; 100 x 20 with r = 30
    // gets 10 and fully round ends.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr());
    if (r <= 0) {
        cairo_rectangle(cr(), x, y, w, h);
        return;
    }
    const double pi = 3.14159265358979;
    // cairo_arc adds a straight line from the current point to the start of the next arc, which
    // draws three of the sides; closing the path draws the top.
    cairo_arc(cr(), x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr(), x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr(), x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr(), x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr());
}

void Canvas::fillRect(double x, double y, double w, double h, Rgb c, double alpha, double r) {
    roundedPath(x, y, w, h, r);
    cairo_set_source_rgba(cr(), c.r, c.g, c.b, alpha);
    cairo_fill(cr());
}

void Canvas::strokeRect(double x, double y, double w, double h, Rgb c, double lineWidth, double r,
                        double alpha) {
    roundedPath(x, y, w, h, r);
    cairo_set_source_rgba(cr(), c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr(), lineWidth);
    cairo_stroke(cr());
}

static void ovalPath(cairo_t* cr, double x, double y, double w, double h) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    // A scale of 0 would put the context into an error state, so an oval is at least 1 unit
    // across.
    cairo_scale(cr, std::max(w / 2, 0.5), std::max(h / 2, 0.5));
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    // Restored before the caller strokes: the path keeps its stretched shape, but the pen is round
    // again and the outline even.
    cairo_restore(cr);
}

void Canvas::fillOval(double x, double y, double w, double h, Rgb c, double alpha) {
    ovalPath(cr(), x, y, w, h);
    cairo_set_source_rgba(cr(), c.r, c.g, c.b, alpha);
    cairo_fill(cr());
}

void Canvas::strokeOval(double x, double y, double w, double h, Rgb c, double lineWidth) {
    ovalPath(cr(), x, y, w, h);
    cairo_set_source_rgb(cr(), c.r, c.g, c.b);
    cairo_set_line_width(cr(), lineWidth);
    cairo_stroke(cr());
}

void Canvas::line(double x1, double y1, double x2, double y2, Rgb c, double width, double alpha) {
    cairo_new_path(cr());
    cairo_move_to(cr(), x1, y1);
    cairo_line_to(cr(), x2, y2);
    cairo_set_source_rgba(cr(), c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr(), width);
    cairo_stroke(cr());
}

void Canvas::text(const std::string& s, double cx, double cy, double size, Rgb c, bool bold,
                  double maxWidth) {
    if (s.empty()) return;
    cairo_select_font_face(cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_text_extents_t e;
    // Shrinks by 8% a step: 20, 18.4, 16.9. It stops at 8 or below, so very long text can still be
    // wider than maxWidth.
    for (;;) {
        cairo_set_font_size(cr(), size);
        cairo_text_extents(cr(), s.c_str(), &e);
        if (maxWidth <= 0 || e.width <= maxWidth || size <= 8) break;
        size *= 0.92;
    }
    cairo_new_path(cr());
    // Centres the ink, not the advance: with width 40, x_bearing 2 and cx 100 the pen starts at 78
    // and the ink covers 80 to 120.
    cairo_move_to(cr(), cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_set_source_rgb(cr(), c.r, c.g, c.b);
    cairo_show_text(cr(), s.c_str());
}

double Canvas::textWidth(const std::string& s, double size, bool bold) {
    cairo_select_font_face(cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr(), size);
    cairo_text_extents_t e;
    cairo_text_extents(cr(), s.c_str(), &e);
    // The advance includes the space around the glyphs, so it can differ from the ink width that
    // text() fits and centres.
    return e.x_advance;
}

std::uint32_t Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    int stride = cairo_image_surface_get_stride(m_surface.get());
    std::uint32_t v;
    std::memcpy(&v, data + y * stride + x * 4, 4);
    return v;
}

Rgb shade(Rgb c, double amount) {
    // 0.8 goes to 0.6 at -0.25 and to 0.85 at 0.25; amounts within -1..1 keep the result in 0..1.
    auto mix = [amount](double v) { return amount < 0 ? v * (1 + amount) : v + (1 - v) * amount; };
    return {mix(c.r), mix(c.g), mix(c.b)};
}

Rgb contrast(Rgb c) {
    double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    // Yellow (1, 1, 0) has luma 0.886 and gets the near-black; pure red has 0.299 and gets white.
    return luma > 0.55 ? Rgb{0.1, 0.1, 0.1} : Rgb{1, 1, 1};
}

}  // namespace pictures
