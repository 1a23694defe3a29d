#pragma once
#include <string>

#include "tools/pictures/canvas.hpp"

namespace pictures {

// The pictures around the room views, drawn in the same flat style.
enum class ArrowDir { Left, Right, Back, Up };
Canvas arrow(ArrowDir dir);
Canvas digit(int d);
Canvas slot();
Canvas selectionFrame();
Canvas closeButton();
// A plain button face with its caption; buttons without fixed text get an empty face.
Canvas button(const std::string& caption, Rgb face, int width, int height);
Canvas windowPanel(int width, int height);
Canvas splash();
Canvas title();
Canvas gameOver();

}  // namespace pictures
