#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pictures {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A picture being drawn: one cairo image surface with its context. Coordinates are pixels.
class Canvas final {
  public:
    Canvas(int width, int height);
    // A picture drawn in `width` x `height` units at `pixelScale` pixels to the unit, for what a
    // phone shows larger than its units (a window frame spans the whole canvas).
    Canvas(int width, int height, double pixelScale);

    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_t* cr() const { return m_cr.get(); }

    void fillRect(double x, double y, double w, double h, Rgb c, double alpha = 1, double r = 0);
    void strokeRect(double x, double y, double w, double h, Rgb c, double lineWidth, double r = 0,
                    double alpha = 1);
    void fillOval(double x, double y, double w, double h, Rgb c, double alpha = 1);
    void strokeOval(double x, double y, double w, double h, Rgb c, double lineWidth);
    void line(double x1, double y1, double x2, double y2, Rgb c, double width, double alpha = 1);
    // Text centred on (cx, cy), shrunk until it fits maxWidth (0: no limit).
    void text(const std::string& s, double cx, double cy, double size, Rgb c, bool bold = true,
              double maxWidth = 0);
    // How wide the text is at that size, in pixels.
    double textWidth(const std::string& s, double size, bool bold = true);

    // The colour at a pixel of the surface (pixels, not units), 0xAARRGGBB (premultiplied).
    std::uint32_t pixel(int x, int y) const;

  private:
    void roundedPath(double x, double y, double w, double h, double r);

    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextFree {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    int m_width, m_height;
    std::unique_ptr<cairo_surface_t, SurfaceFree> m_surface;
    std::unique_ptr<cairo_t, ContextFree> m_cr;
};

// Mixes a colour with black (amount < 0) or white (amount > 0).
Rgb shade(Rgb c, double amount);
// Black or white, whichever reads better on c.
Rgb contrast(Rgb c);

}  // namespace pictures
