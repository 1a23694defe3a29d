#include "tools/pictures/ui_art.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace pictures {

namespace {
const Rgb kInk{0.12, 0.12, 0.14};
const Rgb kGold{0.93, 0.75, 0.22};
// Pixels to a unit, so a phone with three device pixels to a CSS pixel (1170 device pixels
// across the 1080 pixel canvas) never enlarges a picture: the arrows, slots and close button
// are drawn a little larger than their units.
constexpr double kSmallScale = 1.25;
}  // namespace

Canvas arrow(ArrowDir dir) {
    bool vertical = dir == ArrowDir::Back || dir == ArrowDir::Up;
    int w = vertical ? 172 : 86, h = vertical ? 82 : 172;
    Canvas c(w, h, kSmallScale);
    std::vector<std::pair<double, double>> pts;
    switch (dir) {
        case ArrowDir::Left:
            pts = {{8, 86}, {78, 8}, {78, 164}};
            break;
        case ArrowDir::Right:
            pts = {{78, 86}, {8, 8}, {8, 164}};
            break;
        case ArrowDir::Back:
            pts = {{86, 76}, {8, 8}, {164, 8}};
            break;
        case ArrowDir::Up:
            pts = {{86, 6}, {8, 74}, {164, 74}};
            break;
    }
    // A dark rim under a white arrow stays visible on light and dark views alike.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].first, pts[i].second);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.85);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    return c;
}

Canvas slot() {
    Canvas c(170, 170, kSmallScale);
    c.fillRect(3, 3, 164, 164, Rgb{0.93, 0.9, 0.83}, 1, 18);
    c.strokeRect(3, 3, 164, 164, Rgb{0.45, 0.38, 0.3}, 4, 18);
    return c;
}

Canvas selectionFrame() {
    Canvas c(170, 170, kSmallScale);
    c.strokeRect(5, 5, 160, 160, kGold, 10, 18);
    c.strokeRect(12, 12, 146, 146, Rgb{1, 0.95, 0.6}, 3, 14);
    return c;
}

Canvas closeButton() {
    Canvas c(116, 116, kSmallScale);
    c.fillOval(4, 4, 108, 108, Rgb{0.75, 0.2, 0.18});
    c.strokeOval(4, 4, 108, 108, Rgb{1, 1, 1}, 5);
    c.line(36, 36, 80, 80, Rgb{1, 1, 1}, 12);
    c.line(80, 36, 36, 80, Rgb{1, 1, 1}, 12);
    return c;
}

}  // namespace pictures
