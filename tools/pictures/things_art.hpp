#pragma once
// Smaller things of the bathhouse that the art sets have nothing fitting for (a bath stool, an
// open toolbox, a key board, stacked firewood, an umbrella stand, old photos, a lever, tags and
// signs, and the items seen close: batteries, scissors, a fuse, a milk bottle), drawn in the same
// rounded, softly shaded style as the rest.
#include <string>
#include <vector>

#include "tools/pictures/canvas.hpp"
#include "tools/pictures/paint.hpp"

namespace pictures::paint {

// Draws a thing of that kind filling the rect; false (and nothing drawn) for a kind it does not
// know. fill is the prop's colour: the bottle's contents (glass, water, warm), the toolbox's paint.
bool drawThing(Canvas& c, const std::string& kind, double x, double y, double w, double h, Rgb fill,
               Dice& dice);
// Every kind drawThing draws.
const std::vector<std::string>& thingKinds();
// The top of a stone basin, its bowl's drain sealed with a round of wax.
void waxedBasinTop(cairo_t* cr, double cx, double cy, double rx, double ry);

}  // namespace pictures::paint
