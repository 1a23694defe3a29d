#pragma once
#include <string>

#include "tools/pictures/canvas.hpp"

namespace pictures {

// The small pictures over the room views: the arrows, the inventory's slots and selection
// frame, and the close-ups' close button.
enum class ArrowDir { Left, Right, Back, Up };
Canvas arrow(ArrowDir dir);
Canvas slot();
Canvas selectionFrame();
Canvas closeButton();

}  // namespace pictures
