#pragma once
// The painter tests' canvas: a painter on a surface of its own, as the window's is on an output
// of that size, and the pictures they draw on it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/backends/sdl/canvas_painter.hpp"

namespace sdltest {

// Writes a PNG below the assets folder: a solid colour, or a pattern of fine stripes in `tint`
// over a gradient, which any difference in shrinking would show.
inline void writePng(const std::filesystem::path& file, int w, int h, Uint32 solid, bool pattern,
                     Uint32 tint = 0xff0000u) {
    engine::sdl::SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(s);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * (s->pitch / 4) + x] = pattern ? 0xff000000u | (((x / 3) % 2) ? tint : 0u) |
                                                       (static_cast<Uint32>(y * 255 / h) << 8) |
                                                       static_cast<Uint32>(x * 255 / w)
                                                 : solid;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
}

inline engine::DrawItem picture(const std::string& path, engine::RectF rect, float alpha = 1) {
    engine::DrawItem i;
    i.kind = engine::DrawItem::Kind::Picture;
    i.path = &path;
    i.rect = rect;
    i.color.a = alpha;
    return i;
}

// A picture item with no picture: a plain panel of one colour.
inline engine::DrawItem panel(engine::RectF rect, engine::Color color) {
    engine::DrawItem i;
    i.kind = engine::DrawItem::Kind::Picture;
    i.rect = rect;
    i.color = color;
    return i;
}

inline engine::DrawItem text(const std::string& s, engine::RectF rect, engine::Color color = {}) {
    engine::DrawItem i;
    i.kind = engine::DrawItem::Kind::Text;
    i.text = &s;
    i.rect = rect;
    i.fontSize = 60;
    i.color = color;
    return i;
}

struct PainterCanvas {
    PainterCanvas(const std::filesystem::path& assets, int w, int h,
                  engine::sdl::PictureLoading loading, engine::Log& log,
                  engine::sdl::FontLibrary& fonts)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          painter(renderer.get(), assets, log, fonts, loading),
          box(engine::sdl::Letterbox::fit(w, h)) {}

    void frame(const engine::DrawList& list) {
        painter.clear();
        painter.draw(list, box);
        SDL_RenderPresent(renderer.get());
        painter.endFrame();
    }
    bool samePixels(const PainterCanvas& other) const {
        return surface->pitch == other.surface->pitch &&
               std::memcmp(surface->pixels, other.surface->pixels,
                           static_cast<std::size_t>(surface->pitch) * surface->h) == 0;
    }

    engine::sdl::SurfacePtr surface;
    engine::sdl::RendererPtr renderer;
    engine::sdl::CanvasPainter painter;
    engine::sdl::Letterbox box;
};

}  // namespace sdltest
