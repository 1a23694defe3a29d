#pragma once
// The painting helpers the illustrated pictures share: gradients, glows, shadows, materials.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "tools/pictures/canvas.hpp"

namespace pictures {
enum class Material;
}

namespace pictures::paint {

constexpr double kPi = 3.14159265358979;

// A small fixed random sequence, so the same view always gets the same grain and stars.
class Dice final {
  public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 16777216.0;
    }
    double between(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t m_state;
};

void source(cairo_t* cr, Rgb c, double a = 1);
void rounded(cairo_t* cr, double x, double y, double w, double h, double r);
void oval(cairo_t* cr, double x, double y, double w, double h);
void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts);
// A vertical gradient from top to bottom colour over [y0, y1] filling the current path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1);
// A soft round glow: colour at the centre fading to nothing at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
void floorShadow(cairo_t* cr, double x, double bottom, double w, double depth);
void stars(cairo_t* cr, double x, double y, double w, double h, Dice& dice, int count);
// A night sky with stars, the moon if asked, and the street's roofs along its foot.
void nightSky(cairo_t* cr, double x, double y, double w, double h, Dice& dice, bool moon);
void water(cairo_t* cr, double x, double y, double w, double h, Rgb base, Dice& dice);
void woodGrain(cairo_t* cr, double x, double y, double w, double h, Rgb base, Dice& dice,
               bool vertical);
void bambooFence(cairo_t* cr, double x, double y, double w, double h, Dice& dice);
void wallShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread);
// One object's body: its shadow (unless not asked), shaded form, material and outline.
void shadedShape(Canvas& canvas, double x, double y, double w, double h, double radius, bool isOval,
                 Rgb fill, Material mat, Dice& dice, Rgb stroke, double lw, bool shadow = true);
// A brass knob lit from the top left.
void knob(cairo_t* cr, double cx, double cy, double r);
// The soft shadow on the floor under a thing standing low in the picture.
void groundShadow(Canvas& c, double x, double y, double w, double h);

}  // namespace pictures::paint
