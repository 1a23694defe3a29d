#pragma once
// What the screens' pictures share, each screen being drawn in a file of its own:
// screens_title.cpp (the title, its name and the splash), screens_endings.cpp (game over and
// the two endings), screens_adverts.cpp (the house advertisements) and screens_art.cpp (the
// windows' panel, the buttons and the dials' digits).
#include "tools/pictures/art_sets.hpp"
#include "tools/pictures/canvas.hpp"

namespace pictures {

// An icon of the SVG set laid at (x, y) in a size x size square; nothing when the set lacks it.
void placeIcon(Canvas& c, ArtSets& sets, const char* name, double x, double y, int size,
               double alpha = 1);

}  // namespace pictures
