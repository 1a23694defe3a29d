/*
 * Fits the canvas to an output size, first raising each side to at least 1: 0 x 0 is fitted as 1 x
 * 1.
 */
#include "engine/backends/sdl/letterbox.hpp"

#include <algorithm>

namespace engine::sdl {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox box;
    box.outputWidth = std::max(outputWidth, 1);
    box.outputHeight = std::max(outputHeight, 1);
    static_cast<CanvasFit&>(box) =
        CanvasFit::fit(static_cast<float>(box.outputWidth), static_cast<float>(box.outputHeight));
    return box;
}

}  // namespace engine::sdl
