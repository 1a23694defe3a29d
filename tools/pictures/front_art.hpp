#pragma once
#include "tools/pictures/canvas.hpp"

namespace pictures {

// The signs over every screen: the loading cover's ring, with a bright head so that its turning
// shows.
Canvas loadingIcon();
// The small lamp that blinks while the device is offline.
Canvas offlineLamp();

}  // namespace pictures
