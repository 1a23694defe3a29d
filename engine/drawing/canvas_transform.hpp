#pragma once
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

// Where an object's own units lie on the canvas: the canvas point its centre falls on, how large
// its units are there and how far it is turned (degrees, clockwise on the screen, whose y grows
// downwards). An object's placement is its parent's followed by its own position, scale and
// turn; the scene's top objects are placed from the canvas's middle. Drawing, the canvas rect of
// an object and the pointer's hit test all place objects through this one walk, so what a finger
// reaches is what the screen shows, turned objects included.
class CanvasTransform final {
  public:
    // A canvas of this size itself, the parent of the scene's top objects (the engine's is
    // Engine::canvasRoot()).
    static constexpr CanvasTransform canvas(float width, float height) {
        return CanvasTransform(width / 2, height / 2, 1, 0);
    }

    // The placement of a child that sits at `t` in this one: its centre is its position in this
    // one's units, turned with this one about this one's centre; its scale and turn add to this
    // one's.
    CanvasTransform child(const RectTransform& t) const {
        float px = m_x + t.localPosition.x * m_scale, py = m_y + t.localPosition.y * m_scale;
        if (m_rotation != 0) {
            const float a = radians(m_rotation), dx = px - m_x, dy = py - m_y;
            px = m_x + dx * std::cos(a) - dy * std::sin(a);
            py = m_y + dx * std::sin(a) + dy * std::cos(a);
        }
        return CanvasTransform(px, py, m_scale * t.scale, m_rotation + t.rotation);
    }

    PointF centre() const { return {m_x, m_y}; }
    float scale() const { return m_scale; }
    float rotation() const { return m_rotation; }

    // The rect of an object of this size before its turn: what a drawing turns about its centre
    // by rotation().
    RectF rect(float width, float height) const {
        return RectF{m_x - width * m_scale / 2, m_y - height * m_scale / 2, width * m_scale,
                     height * m_scale};
    }
    RectF rect(const RectTransform& t) const { return rect(t.width, t.height); }

    // The smallest upright rect that holds the object as turned: its rect when unturned.
    RectF bounds(const RectTransform& t) const {
        const RectF r = rect(t);
        if (m_rotation == 0) return r;
        const float a = radians(m_rotation);
        const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
        const float w = std::abs(r.w) * c + std::abs(r.h) * s;
        const float h = std::abs(r.w) * s + std::abs(r.h) * c;
        return RectF{m_x - w / 2, m_y - h / 2, w, h};
    }

    // Whether the canvas point lies on the object as drawn: within its rect turned about its
    // centre, so a corner the turn moves out is no longer on it. The edges are as RectF's: the
    // left and top ones belong to it, the right and bottom ones do not.
    bool contains(const RectTransform& t, float x, float y) const {
        const RectF r = rect(t);
        if (m_rotation == 0) return r.contains(x, y);
        // Back into the object's unturned frame about its centre.
        const float a = radians(m_rotation), dx = x - m_x, dy = y - m_y;
        const float ux = dx * std::cos(a) + dy * std::sin(a);
        const float uy = dy * std::cos(a) - dx * std::sin(a);
        return ux >= -r.w / 2 && ux < r.w / 2 && uy >= -r.h / 2 && uy < r.h / 2;
    }

  private:
    constexpr CanvasTransform(float x, float y, float scale, float rotation)
        : m_x(x), m_y(y), m_scale(scale), m_rotation(rotation) {}
    static float radians(float degrees) { return degrees * 3.14159265358979f / 180.f; }

    float m_x, m_y, m_scale, m_rotation;
};

}  // namespace engine
