#pragma once
// What the files of the drawn things share: their few colours, the round shading and outline
// they are drawn with, the shadow under a thing on a table, and each family's drawing.
#include <string>

#include "tools/pictures/canvas.hpp"
#include "tools/pictures/paint.hpp"

namespace pictures::paint::things {

const Rgb kSteel{0.74, 0.77, 0.8};
const Rgb kWood{0.69, 0.5, 0.31};
const Rgb kSepia{0.66, 0.55, 0.4};

// Fills the current path with a round body's shading: a bright band a third of the way across,
// dark at both edges. across: the band runs top to bottom (a standing thing), else left to right.
void roundShade(cairo_t* cr, double x, double y, double w, double h, Rgb c, bool across);
void outline(cairo_t* cr, Rgb c, double width, double alpha = 0.8);
// A thing lying on the close-up's table: its soft shadow just under it.
void tableShadow(cairo_t* cr, double x, double y, double w, double h);

// Each family draws the kinds it knows filling the rect; false (and nothing drawn) for the others.
bool drawRoomThing(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                   Rgb fill, Dice& dice);
bool drawPhoto(Canvas& c, const std::string& kind, double x, double y, double w, double h,
               Dice& dice);
bool drawLobbyThing(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                    Rgb fill, Dice& dice);
bool drawItem(Canvas& c, const std::string& kind, double x, double y, double w, double h, Rgb fill);
bool drawSupply(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                Rgb fill, Dice& dice);

}  // namespace pictures::paint::things
