#pragma once
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

// Where the fixed portrait canvas lies on a screen: scaled to fit whole, centred, with bars on
// the sides or above and below. Every backend turns its pointer positions into canvas points
// through this one transform; the bars map outside the canvas, where a press reaches nothing.
struct CanvasFit {
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    float scale = 1;
    float offsetX = 0, offsetY = 0;

    static CanvasFit fit(float screenWidth, float screenHeight) {
        CanvasFit box;
        if (screenWidth <= 0 || screenHeight <= 0) return box;
        box.scale = std::min(screenWidth / kCanvasWidth, screenHeight / kCanvasHeight);
        box.offsetX = (screenWidth - kCanvasWidth * box.scale) / 2;
        box.offsetY = (screenHeight - kCanvasHeight * box.scale) / 2;
        return box;
    }
    PointF toCanvas(float screenX, float screenY) const {
        return PointF{(screenX - offsetX) / scale, (screenY - offsetY) / scale};
    }
    PointF toScreen(float canvasX, float canvasY) const {
        return PointF{offsetX + canvasX * scale, offsetY + canvasY * scale};
    }
    RectF toScreen(const RectF& canvas) const {
        return RectF{offsetX + canvas.x * scale, offsetY + canvas.y * scale, canvas.w * scale,
                     canvas.h * scale};
    }
    friend bool operator==(const CanvasFit&, const CanvasFit&) = default;
};

}  // namespace engine
