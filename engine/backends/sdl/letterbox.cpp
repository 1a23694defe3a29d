#include "engine/backends/sdl/letterbox.hpp"

#include <algorithm>

namespace engine::sdl {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox box;
    box.outputWidth = std::max(outputWidth, 1);
    box.outputHeight = std::max(outputHeight, 1);
    box.scale = std::min(static_cast<float>(box.outputWidth) / Engine::kCanvasWidth,
                         static_cast<float>(box.outputHeight) / Engine::kCanvasHeight);
    box.offsetX = (static_cast<float>(box.outputWidth) - Engine::kCanvasWidth * box.scale) / 2;
    box.offsetY = (static_cast<float>(box.outputHeight) - Engine::kCanvasHeight * box.scale) / 2;
    return box;
}

}  // namespace engine::sdl
