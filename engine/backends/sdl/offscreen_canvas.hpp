#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/sdl/canvas_painter.hpp"
#include "engine/backends/sdl/font_library.hpp"
#include "engine/backends/sdl/sdl_handles.hpp"
#include "engine/world/engine.hpp"

namespace engine::sdl {

// The whole canvas at its own size (1080 x 1920), or fitted into a screen of another size with
// bars beside or above it as a window would show it, on a surface, drawn by the window's
// painter code with a software renderer: screenshots, in a headless run or from the game's
// window.
class OffscreenCanvas final {
  public:
    OffscreenCanvas(std::filesystem::path assetsDir, Log& log, const std::string& language,
                    int width = static_cast<int>(Engine::kCanvasWidth),
                    int height = static_cast<int>(Engine::kCanvasHeight));
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ready() const { return m_painter != nullptr; }
    // Draws a frame listed with this canvas's size as the screen.
    void draw(const DrawList& list);
    // Lists the engine's current frame with this canvas's size as the screen and draws it;
    // the engine's own screen size is left as it was.
    void drawEngine(Engine& engine);
    bool savePng(const std::filesystem::path& file, std::string& error) const;
    SDL_Surface* surface() const { return m_surface.get(); }

  private:
    SurfacePtr m_surface;
    RendererPtr m_renderer;
    FontLibrary m_fonts;
    std::unique_ptr<CanvasPainter> m_painter;
    DrawList m_list;
};

}  // namespace engine::sdl
