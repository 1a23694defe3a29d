#pragma once

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct PointF {
    float x = 0, y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle on the canvas or the screen: left, top, width, height; y grows downwards.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool intersects(const RectF& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    // The common part; empty (w or h 0) when they do not meet.
    RectF intersection(const RectF& o) const {
        float l = x > o.x ? x : o.x, t = y > o.y ? y : o.y;
        float r = x + w < o.x + o.w ? x + w : o.x + o.w;
        float b = y + h < o.y + o.h ? y + h : o.y + o.h;
        return r > l && b > t ? RectF{l, t, r - l, b - t} : RectF{l, t, 0, 0};
    }
};

}  // namespace engine
