#pragma once
// What the files of the illustrated style share among themselves: the room's perspective and
// the surfaces of its walls, floors and ceilings, and the drawn furniture by kind.
#include <string>

#include "tools/pictures/canvas.hpp"
#include "tools/pictures/illustration.hpp"
#include "tools/pictures/paint.hpp"

namespace pictures::paint {

struct Room {
    double W, H;
    double L, R, T, F;  // the back wall's left, right, top and floor line
    double vx, vy;      // the vanishing point
};
Room roomOf(const Canvas& c);

// The surfaces (room_surfaces.cpp): a back wall's material filling a rect, a floor or ceiling
// in the room's perspective.
void tileGrid(cairo_t* cr, double x, double y, double w, double h, double tile, Rgb grout,
              double alpha);
void floorPlanks(cairo_t* cr, const Room& r, Rgb floor, Dice& dice, int planks);
void floorTiles(cairo_t* cr, const Room& r, Rgb floor, int columns);
void tatami(cairo_t* cr, const Room& r, Rgb floor);
void ceiling(cairo_t* cr, const Room& r, Rgb c, bool battens);
void sideWalls(cairo_t* cr, const Room& r, Rgb wall);
void skirting(cairo_t* cr, const Room& r, Rgb wood);
void plaster(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Dice& dice);
void woodPanels(cairo_t* cr, double x, double y, double w, double h, Rgb wood, Dice& dice);
void wallTiles(cairo_t* cr, double x, double y, double w, double h, Rgb wall, double tile,
               Dice& dice);
void shoji(cairo_t* cr, double x, double y, double w, double h);
void concrete(cairo_t* cr, double x, double y, double w, double h, Rgb wall, Dice& dice);
void gravel(cairo_t* cr, const Room& r, Rgb floor, Dice& dice);

// The drawn furniture (furniture_art.cpp) and fixtures (fixtures_art.cpp).
void drawObject(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                Rgb fill, Material mat, Dice& dice, Rgb stroke);
void drawBoiler(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawFridge(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawStairs(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawSafe(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawMural(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawBath(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawBamboo(Canvas& c, double x, double y, double w, double h, Dice& dice);
void drawGate(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawStoneLantern(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);
void drawStoneBasin(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice);

}  // namespace pictures::paint
