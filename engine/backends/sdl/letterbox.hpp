#pragma once
#include "engine/engine.hpp"
#include "engine/math.hpp"

namespace engine::sdl {

struct PointF {
    float x = 0, y = 0;
};

// Where the fixed portrait canvas lies in the window: scaled to fit whole, centred, with bars
// on the sides or above and below. All figures are output pixels (not window points, which
// differ on high-DPI screens).
struct Letterbox {
    int outputWidth = static_cast<int>(Engine::kCanvasWidth);
    int outputHeight = static_cast<int>(Engine::kCanvasHeight);
    float scale = 1;
    float offsetX = 0, offsetY = 0;

    static Letterbox fit(int outputWidth, int outputHeight);

    RectF toScreen(const RectF& canvas) const {
        return RectF{offsetX + canvas.x * scale, offsetY + canvas.y * scale, canvas.w * scale,
                     canvas.h * scale};
    }
    PointF toCanvas(float screenX, float screenY) const {
        return PointF{(screenX - offsetX) / scale, (screenY - offsetY) / scale};
    }
    PointF toScreen(float canvasX, float canvasY) const {
        return PointF{offsetX + canvasX * scale, offsetY + canvasY * scale};
    }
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
