#pragma once
#include "engine/core/math.hpp"
#include "engine/drawing/letterbox.hpp"
#include "engine/world/engine.hpp"

namespace engine::sdl {

// The engine's canvas fit for the window's output: all figures are output pixels (not window
// points, which differ on high-DPI screens).
struct Letterbox : CanvasFit {
    int outputWidth = static_cast<int>(Engine::kCanvasWidth);
    int outputHeight = static_cast<int>(Engine::kCanvasHeight);

    static Letterbox fit(int outputWidth, int outputHeight);

    // The canvas itself, in output pixels.
    RectF viewport() const {
        return toScreen(RectF{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight});
    }
    friend bool operator==(const Letterbox&, const Letterbox&) = default;
};

// Window points to output pixels: the two differ by the display's scale factor.
struct PixelRatio {
    float x = 1, y = 1;
    static PixelRatio of(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
        if (windowWidth <= 0 || windowHeight <= 0) return {};
        return PixelRatio{static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
                          static_cast<float>(outputHeight) / static_cast<float>(windowHeight)};
    }
};

}  // namespace engine::sdl
