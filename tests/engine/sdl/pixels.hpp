#pragma once
// Reading pictures back in tests: a surface in one known layout, and its pixels.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/backends/sdl/sdl_handles.hpp"

namespace sdltest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline engine::sdl::SurfacePtr asArgb(SDL_Surface* s) {
    return engine::sdl::SurfacePtr(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                     : nullptr);
}

inline Rgb pixel(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return Rgb{static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff),
               static_cast<int>(p & 0xff)};
}

inline bool near(Rgb a, Rgb b, int tolerance = 6) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

// The contrast ratio of two colours as the web's accessibility guidelines reckon it: from 1
// (the same) to 21 (black and white).
inline double luminance(Rgb c) {
    auto channel = [](int v) {
        double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
inline double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Pixels of a rectangle brighter than `level` in every channel.
inline int brightPixels(const SDL_Surface* s, int x0, int y0, int x1, int y1, int level = 200) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb p = pixel(s, x, y);
            if (p.r > level && p.g > level && p.b > level) ++n;
        }
    return n;
}

}  // namespace sdltest
