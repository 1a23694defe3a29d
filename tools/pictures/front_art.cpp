#include "tools/pictures/front_art.hpp"

#include <cmath>
#include <numbers>

namespace pictures {

namespace {
const Rgb kCream{0.99, 0.97, 0.9};
}  // namespace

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
