#pragma once
#include "tools/pictures/canvas.hpp"

namespace pictures {

// The pictures of the screens around the room, in the flat style of the room views.
// The first way out: the front door onto the night street, the duck still missing.
Canvas ending1();
// The second: the garden gate at dawn, with the golden duck found.
Canvas ending2();
// A ring with a bright head, so that its turning shows.
Canvas loadingIcon();
// The small lamp that blinks while the device is offline.
Canvas offlineLamp();

}  // namespace pictures
