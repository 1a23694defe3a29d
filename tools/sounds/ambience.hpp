#pragma once
// Ambient loops: the room's running water and the waterfall.
#include "tools/sounds/dsp.hpp"

namespace sounds {

Buffer waterLoop(int rate);      // a small stream: soft flow and bubbling
Buffer waterfallLoop(int rate);  // a broad, steady roar with a slow surge

}  // namespace sounds
