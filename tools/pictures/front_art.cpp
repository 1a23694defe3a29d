#include "tools/pictures/front_art.hpp"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace pictures {

namespace {
const Rgb kInk{0.12, 0.12, 0.14};
const Rgb kCream{0.99, 0.97, 0.9};
const Rgb kGold{0.93, 0.75, 0.22};

void duck(Canvas& c, double cx, double cy, double s, Rgb body) {
    c.fillOval(cx - 110 * s, cy - 40 * s, 220 * s, 120 * s, body);
    c.fillOval(cx + 20 * s, cy - 130 * s, 110 * s, 110 * s, body);
    std::vector<std::pair<double, double>> beak{
        {cx + 120 * s, cy - 85 * s}, {cx + 175 * s, cy - 70 * s}, {cx + 120 * s, cy - 55 * s}};
    c.fillPolygon(beak, Rgb{0.9, 0.45, 0.12});
    c.fillOval(cx + 80 * s, cy - 100 * s, 18 * s, 18 * s, kInk);
}

// Stars scattered by a fixed rule, so that every build draws the same sky.
void stars(Canvas& c, int count, double top, double bottom) {
    for (int i = 0; i < count; ++i) {
        double x = std::fmod(i * 137.5 + 40, 1040) + 20;
        double y = top + std::fmod(i * 91.3, bottom - top);
        double r = 3 + (i % 3) * 2;
        c.fillOval(x - r, y - r, 2 * r, 2 * r, Rgb{1, 1, 0.9}, 0.85);
    }
}
}  // namespace

Canvas ending1() {
    Canvas c(1080, 1080);
    c.fillRect(0, 0, 1080, 1080, Rgb{0.07, 0.09, 0.18});
    stars(c, 40, 30, 420);
    c.fillOval(820, 90, 130, 130, Rgb{0.98, 0.95, 0.8});
    // The street with the bathhouse's chimney behind the rooftops.
    c.fillRect(0, 520, 1080, 560, Rgb{0.16, 0.16, 0.22});
    c.fillRect(120, 160, 70, 380, Rgb{0.3, 0.28, 0.3});
    c.fillRect(108, 150, 94, 30, Rgb{0.4, 0.36, 0.36});
    std::vector<std::pair<double, double>> roof{{0, 560}, {240, 400}, {520, 560}};
    c.fillPolygon(roof, Rgb{0.2, 0.22, 0.3});
    std::vector<std::pair<double, double>> roof2{{460, 560}, {760, 380}, {1080, 560}};
    c.fillPolygon(roof2, Rgb{0.22, 0.2, 0.28});
    // The open front door, warm light spilling out onto the road.
    c.fillRect(380, 560, 320, 440, Rgb{0.35, 0.25, 0.18});
    c.fillRect(410, 590, 260, 410, Rgb{1, 0.85, 0.5});
    std::vector<std::pair<double, double>> light{
        {410, 1000}, {670, 1000}, {860, 1080}, {220, 1080}};
    c.fillPolygon(light, Rgb{0.9, 0.78, 0.5});
    c.fillRect(340, 520, 400, 50, Rgb{0.45, 0.2, 0.15});
    c.fillRect(360, 536, 360, 8, kCream, 0.8);
    // The player walking away, small against the lit doorway.
    c.fillOval(520, 760, 50, 50, kInk);
    c.fillRect(515, 805, 60, 130, kInk, 1, 20);
    // An empty cushion where the duck should sit.
    c.fillOval(860, 900, 160, 60, Rgb{0.55, 0.2, 0.25});
    c.text("?", 940, 860, 80, kGold, true, 0);
    return c;
}

Canvas ending2() {
    Canvas c(1080, 1080);
    c.fillRect(0, 0, 1080, 1080, Rgb{0.98, 0.8, 0.6});
    c.fillRect(0, 0, 1080, 300, Rgb{0.55, 0.7, 0.9});
    c.fillRect(0, 300, 1080, 160, Rgb{0.95, 0.7, 0.55});
    c.fillOval(440, 330, 200, 200, Rgb{1, 0.55, 0.25});
    // The garden: hedge, stepping stones and the open gate.
    c.fillRect(0, 460, 1080, 620, Rgb{0.35, 0.55, 0.35});
    c.fillRect(0, 430, 1080, 90, Rgb{0.2, 0.4, 0.25}, 1, 30);
    c.fillRect(260, 380, 40, 300, Rgb{0.45, 0.3, 0.2});
    c.fillRect(600, 380, 40, 300, Rgb{0.45, 0.3, 0.2});
    c.fillRect(230, 360, 440, 40, Rgb{0.35, 0.22, 0.15});
    for (int i = 0; i < 4; ++i)
        c.fillOval(380 - i * 30, 720 + i * 85, 140 + i * 40, 50 + i * 10, Rgb{0.7, 0.7, 0.68});
    // The golden duck, shining in the morning light.
    for (int i = 0; i < 12; ++i) {
        double a = i * std::numbers::pi / 6;
        c.line(800 + 150 * std::cos(a), 780 + 150 * std::sin(a), 800 + 220 * std::cos(a),
               780 + 220 * std::sin(a), Rgb{1, 0.95, 0.6}, 10);
    }
    c.fillOval(690, 830, 230, 60, Rgb{0.55, 0.2, 0.25});
    duck(c, 790, 800, 0.9, kGold);
    return c;
}

Canvas loadingIcon() {
    Canvas c(160, 160, 1.25);  // drawn 160 canvas pixels: 173 on a phone
    const int dots = 12;
    for (int i = 0; i < dots; ++i) {
        double a = i * 2 * std::numbers::pi / dots;
        double alpha = 0.25 + 0.75 * i / (dots - 1);
        c.fillOval(80 + 58 * std::cos(a) - 11, 80 + 58 * std::sin(a) - 11, 22, 22, kCream, alpha);
    }
    return c;
}

Canvas offlineLamp() {
    // Signal bars struck through: read as "no connection", never as a close button.
    Canvas c(96, 96, 1.25);
    c.fillRect(2, 2, 92, 92, kCream, 1, 18);
    const Rgb grey{0.55, 0.55, 0.58};
    for (int i = 0; i < 4; ++i)
        c.fillRect(14 + i * 19, 70 - i * 16, 13, 14 + i * 16, grey, 1, 3);
    c.line(14, 84, 82, 12, Rgb{0.8, 0.15, 0.12}, 10);
    return c;
}

}  // namespace pictures
