#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/font_library.hpp"
#include "engine/backends/sdl/letterbox.hpp"
#include "engine/backends/sdl/sdl_handles.hpp"
#include "engine/draw.hpp"
#include "engine/log.hpp"
#include "engine/text/text_layout.hpp"

namespace engine::sdl {

// Draws the engine's frames with an SDL renderer: the window's, or a software renderer on a
// surface for screenshots, so both show the same pixels. Pictures, shaped texts and the
// textures made by code are kept as renderer textures between frames and freed once unused.
class CanvasPainter final {
  public:
    CanvasPainter(SDL_Renderer* renderer, std::filesystem::path assetsDir, Log& log,
                  FontLibrary& fonts);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Clears the whole output to black: the bars beside or above the canvas stay so.
    void clear();
    // Draws the items in order, later ones on top. Canvas items go through the letterbox and
    // are clipped to the canvas, or to `clip` (a canvas rectangle) when given; screen items are
    // drawn where they are.
    void draw(const DrawList& list, const Letterbox& box, const RectF* clip = nullptr);
    // Ends a frame: what has not been drawn for a while is freed.
    void endFrame();
    // The renderer lost its textures (a device reset): everything is made again when needed.
    void dropTextures();

    // For tests and benchmarks: how often a text was shaped, and what is kept.
    std::uint64_t textsShaped() const { return m_textsShaped; }
    std::size_t textsKept() const { return m_texts.size(); }
    std::size_t pictureBytes() const { return m_pictureBytes; }

  private:
    struct Cached {
        TexturePtr texture;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Raw {
        TexturePtr texture;
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };

    const Cached* picture(const std::string& path);
    const Cached* text(const DrawItem& item, const text::TextLayout& layout, float scale);
    SDL_Texture* raw(const Texture& texture);
    SDL_Texture* white();
    void setClip(const SDL_Rect* rect);
    void drawPicture(const DrawItem& item, const RectF& dst);
    void drawText(const DrawItem& item, const RectF& dst, float scale);
    void evictPictures();

    SDL_Renderer* m_renderer;
    std::filesystem::path m_assetsDir;
    Log& m_log;
    FontLibrary& m_fonts;
    text::LayoutCache m_layouts;
    std::uint64_t m_frame = 1;
    std::unordered_map<std::string, Cached> m_pictures;  // null texture: missing, logged
    std::size_t m_pictureBytes = 0;
    std::unordered_map<std::string, Cached> m_texts;
    std::unordered_map<const Texture*, Raw> m_raw;
    TexturePtr m_white;
    std::uint64_t m_textsShaped = 0;
    bool m_clipSet = false;
    SDL_Rect m_clip{};
};

}  // namespace engine::sdl
