/*
 * Draws frames into a surface in memory with a software renderer and saves its pixels as a PNG.
 * Surface, renderer and painter are built in turn, each needing the one before; without a painter,
 * draw() does nothing and savePng() returns an error.
 */
#include "engine/backends/sdl/offscreen_canvas.hpp"

#include <SDL_image.h>

#include <algorithm>

namespace engine::sdl {

// A size below 1 is raised to 1, so 0 x 1920 becomes 1 x 1920.
OffscreenCanvas::OffscreenCanvas(std::filesystem::path assetsDir, Log& log,
                                 const std::string& language, int width, int height)
    : m_surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                               SDL_PIXELFORMAT_ARGB8888)),
      m_fonts(log, language) {
    if (m_surface) m_renderer.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
    // A failed surface leaves the renderer null too, so this one check catches both.
    if (!m_renderer) {
        log.error(std::string("cannot draw screenshots: ") + SDL_GetError());
        return;
    }
    m_painter =
        std::make_unique<CanvasPainter>(m_renderer.get(), std::move(assetsDir), log, m_fonts);
}

OffscreenCanvas::~OffscreenCanvas() {
    // The painter holds a raw pointer to the renderer, so it goes first.
    m_painter.reset();
    m_renderer.reset();
}

void OffscreenCanvas::draw(const DrawList& list) {
    if (!m_painter) return;
    Letterbox box = Letterbox::fit(m_surface->w, m_surface->h);
    m_painter->clear();
    m_painter->draw(list, box);
    // SDL may queue draw commands; presenting carries them out on the surface that savePng()
    // reads.
    SDL_RenderPresent(m_renderer.get());
    m_painter->endFrame();
}

void OffscreenCanvas::drawEngine(Engine& engine) {
    float w = engine.screenWidth(), h = engine.screenHeight();
    // The list must be made for the same size that draw() fits its letterbox to.
    engine.setScreenSize(static_cast<float>(m_surface->w), static_cast<float>(m_surface->h));
    engine.render(m_list);
    draw(m_list);
    m_list.clear();
    engine.setScreenSize(w, h);
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file, std::string& error) const {
    if (!m_surface || !m_painter) {
        error = "no canvas to save";
        return false;
    }
    if (IMG_SavePNG(m_surface.get(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::sdl
