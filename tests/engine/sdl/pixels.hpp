#pragma once
// Reading pictures back in tests: a surface in one known layout, and its pixels.
#include <SDL.h>

#include <cstdint>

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
