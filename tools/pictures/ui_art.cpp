#include "tools/pictures/ui_art.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace pictures {

namespace {
const Rgb kInk{0.12, 0.12, 0.14};
const Rgb kCream{0.99, 0.97, 0.9};
const Rgb kGold{0.93, 0.75, 0.22};
const Rgb kTeal{0.18, 0.42, 0.5};
// Pixels to a unit, so a phone with three device pixels to a CSS pixel (1170 device pixels
// across the 1080 pixel canvas) never enlarges a picture: the window frame and the buttons are
// drawn up to 2.2 and 2.9 times their units, the arrows, slots and close button a little larger.
constexpr double kFrameScale = 2.25;
constexpr double kButtonScale = 3;  // a 300 unit button spans 820 canvas pixels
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

Canvas digit(int d) {
    Canvas c(130, 180);
    c.fillRect(4, 4, 122, 172, Rgb{0.2, 0.22, 0.25}, 1, 16);
    c.fillRect(14, 14, 102, 152, kCream, 1, 10);
    c.line(14, 40, 116, 40, Rgb{0.8, 0.78, 0.7}, 2);
    c.line(14, 140, 116, 140, Rgb{0.8, 0.78, 0.7}, 2);
    c.text(std::to_string(d), 65, 92, 92, kInk, true, 0);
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

Canvas button(const std::string& caption, Rgb face, int width, int height) {
    Canvas c(width, height, kButtonScale);
    c.fillRect(3, 6, width - 6, height - 9, shade(face, -0.35), 1, 20);
    c.fillRect(3, 3, width - 6, height - 12, face, 1, 20);
    c.strokeRect(3, 3, width - 6, height - 9, shade(face, -0.5), 3, 20);
    c.text(caption, width / 2.0, height / 2.0 - 3, height * 0.42, contrast(face), true, width - 30);
    return c;
}

Canvas windowPanel(int width, int height) {
    Canvas c(width, height, kFrameScale);
    c.fillRect(0, 0, width, height, Rgb{0.05, 0.06, 0.08}, 0.6);
    c.fillRect(40, 140, width - 80, height - 280, kCream, 1, 30);
    c.strokeRect(40, 140, width - 80, height - 280, kTeal, 8, 30);
    c.strokeRect(56, 156, width - 112, height - 312, shade(kTeal, 0.5), 2, 22);
    return c;
}

namespace {
void crane(Canvas& c, double cx, double cy, double s) {
    c.fillOval(cx - 120 * s, cy - 50 * s, 240 * s, 100 * s, Rgb{1, 1, 1});
    std::vector<std::pair<double, double>> wing{
        {cx - 40 * s, cy - 20 * s}, {cx - 260 * s, cy - 160 * s}, {cx + 30 * s, cy - 40 * s}};
    c.fillPolygon(wing, Rgb{0.96, 0.96, 0.96});
    c.line(cx + 110 * s, cy - 20 * s, cx + 200 * s, cy - 150 * s, Rgb{1, 1, 1}, 22 * s);
    c.fillOval(cx + 185 * s, cy - 175 * s, 44 * s, 44 * s, Rgb{0.85, 0.15, 0.15});
}
}  // namespace

Canvas splash() {
    Canvas c(1080, 1920);
    c.fillRect(0, 0, 1080, 1920, Rgb{0.1, 0.14, 0.22});
    crane(c, 540, 860, 1.4);
    c.text("Little Lantern Games", 540, 1180, 64, kCream, true, 1000);
    return c;
}

Canvas title() {
    Canvas c(1080, 1920);
    c.fillRect(0, 0, 1080, 1920, Rgb{0.12, 0.2, 0.3});
    c.fillRect(0, 1250, 1080, 670, Rgb{0.3, 0.45, 0.55});
    std::vector<std::pair<double, double>> fuji{{140, 1250}, {540, 620}, {940, 1250}};
    c.fillPolygon(fuji, Rgb{0.36, 0.5, 0.75});
    std::vector<std::pair<double, double>> snow{{410, 830}, {540, 620}, {670, 830}, {540, 780}};
    c.fillPolygon(snow, Rgb{1, 1, 1});
    crane(c, 830, 620, 0.7);
    c.fillRect(110, 200, 860, 230, kCream, 0.95, 30);
    c.text("ESCAPE", 540, 265, 70, kTeal, true, 800);
    c.text("Tsuru-no-yu", 540, 370, 110, kInk, true, 820);
    c.text("the old bathhouse", 540, 1340, 60, kCream, true, 900);
    return c;
}

Canvas gameOver() {
    Canvas c(1080, 1920);
    c.fillRect(0, 0, 1080, 1920, Rgb{0.85, 0.86, 0.88});
    for (int i = 0; i < 9; ++i)
        c.fillOval(60 + (i % 3) * 320 - 40, 300 + (i / 3) * 380, 420, 300, Rgb{1, 1, 1}, 0.8);
    c.text("GAME OVER", 540, 760, 120, Rgb{0.7, 0.12, 0.1}, true, 1000);
    return c;
}

}  // namespace pictures
