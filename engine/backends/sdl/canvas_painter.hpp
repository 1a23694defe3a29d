#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backends/sdl/font_library.hpp"
#include "engine/backends/sdl/letterbox.hpp"
#include "engine/backends/sdl/picture_decoder.hpp"
#include "engine/backends/sdl/sdl_handles.hpp"
#include "engine/core/log.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/text/text_layout.hpp"

namespace engine::sdl {

// How pictures get decoded: when first drawn, on the drawing thread (screenshots, tests), or
// ahead of time on worker threads (the window), the frame thread only uploading them.
enum class PictureLoading { WhenDrawn, Ahead };

// Draws the engine's frames with an SDL renderer: the window's, or a software renderer on a
// surface for screenshots, so both show the same pixels. Pictures, shaped texts and the
// textures made by code are kept as renderer textures between frames and freed once unused.
// Pictures are kept at the size the output shows them (at most their own), within
// pictureBudget(): first what the frame draws, then what may come soon and is decoded already,
// the small pictures shown before (an icon, a frame, the loading mark: they cost next to
// nothing to keep and as much as a view to decode again), what was shown before within half
// the budget (the likeliest to be shown again first), and last what may come soon and is
// still to decode. A scene change lets go of what the scene before showed, but for the small
// pictures and those that more than one scene showed (a window's frame).
class CanvasPainter final {
  public:
    // `decoded` runs on a decoding thread whenever a picture is done (Ahead only).
    CanvasPainter(SDL_Renderer* renderer, std::filesystem::path assetsDir, Log& log,
                  FontLibrary& fonts, PictureLoading loading = PictureLoading::WhenDrawn,
                  std::function<void()> decoded = {});
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Clears the whole output to black: the bars beside or above the canvas stay so.
    void clear();
    // Draws the items in order, later ones on top. Canvas items go through the letterbox and
    // are clipped to the canvas, or to `clip` (a canvas rectangle) when given; screen items are
    // drawn where they are.
    void draw(const DrawList& list, const Letterbox& box, const RectF* clip = nullptr);
    // Clears the output and draws the frame's own list, the same pixels as clear() and draw():
    // the items at its start that the frame before drew alike (a view's picture with what lies
    // settled on it, the bars) are composed once into a layer the output's size and copied from
    // there while they stay so; only the items after them are blended each frame.
    void drawFrame(const DrawList& list, const Letterbox& box);
    // Whether drawFrame() draws from a layer at all (on from the start; tests and benchmarks
    // compare both ways).
    void setLayered(bool layered);
    // Before a frame, with pictures loaded ahead: takes in what the decoders finished, uploads
    // what the frame draws and then what `soon` names (likeliest first) within the frame's
    // upload budget, asks the decoders for what is missing (as much of `soon` as the memory
    // budget holds) and lets go of the rest when over budget, or of everything else when the
    // scene changed. True when every picture the lists draw is there; a frame drawn before
    // that would wait for the missing ones. With `helpDecoding` (nothing shown yet) the calling
    // thread decodes what the frame lacks beside the workers, and the frame is ready.
    bool prepare(std::span<const DrawList* const> lists, const std::vector<std::string>& soon,
                 const Letterbox& box, bool sceneChanged, bool helpDecoding = false);
    // Pictures decoded elsewhere before the painter was made (the first frame's, while the
    // window opened): the next prepare() takes them in as the decoders' own, those at its
    // scale only.
    void adopt(std::vector<std::pair<std::string, DecodedPicture>> decoded);
    // The share of their own size at which pictures are kept for that output.
    static float pictureScale(const Letterbox& box);
    // Bytes of pictures kept for that output.
    static std::size_t pictureBudget(const Letterbox& box);
    // Pictures the last prepared frame keeps for soon are still being decoded or wait for
    // their upload.
    bool hasWork() const;
    // Ends a frame: what has not been drawn for a while is freed.
    void endFrame();
    // The renderer lost its textures (a device reset): everything is made again when needed.
    void dropTextures();

    // For tests and benchmarks: how often a text was shaped, and what is kept.
    std::uint64_t textsShaped() const { return m_textsShaped; }
    // Items left undrawn so far because an opaque item above covered them.
    std::uint64_t itemsHidden() const { return m_itemsHidden; }
    std::size_t textsKept() const { return m_texts.size(); }
    // Times the layer was composed, frames drawn over it, and how many items it holds now.
    std::uint64_t layersComposed() const { return m_layersComposed; }
    std::uint64_t framesFromLayer() const { return m_framesFromLayer; }
    std::size_t layerItems() const { return m_layer ? m_layerHashes.size() : 0; }
    // Bytes of pictures held: textures and decoded pictures waiting for their upload.
    std::size_t pictureBytes() const { return m_pictureBytes + m_waitingBytes; }
    std::size_t picturesKept() const { return m_pictures.size() + m_waiting.size(); }
    // A texture of the picture is there, ready to draw.
    bool uploaded(const std::string& path) const;
    // Pictures decoded so far, on any thread, and how many distinct ones (a picture decoded
    // twice was let go in between).
    std::size_t picturesDecoded() const;
    std::size_t distinctPicturesDecoded() const;

  private:
    struct Cached {
        TexturePtr texture;
        int width = 0, height = 0;  // the picture's own size (a text's: the texture's)
        std::size_t bytes = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel (pictures)
    };
    struct Raw {
        TexturePtr texture;
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };

    // The first item of the list that can show: the topmost one that covers `area` (the
    // pixels the list's canvas items are clipped to) with opaque pixels hides the canvas
    // items below it.
    std::size_t firstShown(const DrawList& list, const Letterbox& box, const SDL_Rect& area);
    const Cached* picture(const std::string& path);
    const Cached* text(const DrawItem& item, const text::TextLayout& layout, float scale);
    SDL_Texture* raw(const Texture& texture);
    SDL_Texture* white();
    void setClip(const SDL_Rect* rect);
    // Copies the texture to `dst`, turned about the centre of `pivotRect`.
    void copy(SDL_Texture* t, const RectF& dst, float rotation, const RectF& pivotRect);
    // Draws items [from, to) of the list; items below `first` are looked up, not drawn (screen
    // items but), and with `lookOnly` none is drawn at all.
    void drawItems(const DrawList& list, const Letterbox& box, const SDL_Rect& canvasPixels,
                   std::size_t from, std::size_t to, std::size_t first, bool lookOnly);
    // Sets the layer up for an output of that size and draws the first `count` items of the
    // list into it.
    bool composeLayer(const DrawList& list, const Letterbox& box, const SDL_Rect& canvasPixels,
                      std::size_t count, std::size_t first, int width, int height);
    // Items that cannot show are looked up all the same (what they draw stays kept), but not
    // drawn.
    void drawPicture(const DrawItem& item, const RectF& dst, bool shown);
    void drawText(const DrawItem& item, const RectF& dst, float scale, bool shown);
    // Where a picture item draws: its rect, or the picture's shape fitted in it.
    static RectF pictureRect(const DrawItem& item, const RectF& dst, const Cached& picture);
    void evictPictures();
    // What a picture of that many bytes last used at that frame is worth keeping: the lowest
    // goes first.
    std::uint64_t keepScore(const std::string& path, std::uint64_t lastUsed,
                            std::size_t bytes) const;
    // Small enough to stay across scenes, while the budget holds it.
    bool small(std::size_t bytes) const { return bytes <= m_budget / 32; }
    void setTextsAhead(std::span<const DrawList* const> lists, const Letterbox& box);
    void setScale(const Letterbox& box);
    Cached& keep(const std::string& path, DecodedPicture decoded);
    std::size_t estimate(const std::string& path);

    SDL_Renderer* m_renderer;
    std::filesystem::path m_assetsDir;
    Log& m_log;
    FontLibrary& m_fonts;
    text::LayoutCache m_layouts;
    std::uint64_t m_frame = 1;
    std::unordered_map<std::string, Cached> m_pictures;         // null texture: missing, logged
    std::size_t m_pictureBytes = 0;                             // of the textures above
    std::unordered_map<std::string, DecodedPicture> m_waiting;  // decoded, not yet uploaded
    std::size_t m_waitingBytes = 0;
    std::unordered_set<std::string> m_keep;  // what the last prepared frame draws or may soon
    struct Shown {
        std::uint64_t lastFrame = 0;
        std::uint32_t times = 0;   // came on screen after frames without it
        std::uint64_t scene = 0;   // the last scene that showed it (m_scene)
        std::uint32_t scenes = 0;  // how many scenes showed it
    };
    std::uint64_t m_scene = 0;  // counts the scenes prepared
    // What the scene before showed goes at the frame prepared after the new scene's first,
    // with what that frame draws and forecasts: the first comes before the new scene's
    // components have started, and what they forecast (a window a first visit opens at once)
    // would go, to be decoded again a frame later.
    bool m_sceneLetGoDue = false;
    std::unordered_map<std::string, Shown> m_shown;        // every picture drawn, kept or not
    std::unordered_map<std::string, std::size_t> m_sizes;  // pixels of a picture, by header
    std::unique_ptr<PictureDecoder> m_decoder;             // Ahead only
    std::vector<std::pair<std::string, DecodedPicture>> m_adopted;
    std::size_t m_decodedHere = 0;  // on the drawing thread, or before the painter was made
    std::unordered_set<std::string> m_decodedHerePaths;
    float m_scale = 0;  // of the pictures' own size that is kept; 0 before the first frame
    std::size_t m_budget = kPictureMemoryBudget;
    std::unordered_map<std::string, Cached> m_texts;
    std::unordered_map<const Texture*, Raw> m_raw;
    TexturePtr m_white;
    std::uint64_t m_textsShaped = 0;
    std::uint64_t m_itemsHidden = 0;
    std::size_t m_released = 0;  // bytes let go since the heaps last gave back their free pages
    std::uint64_t m_returnedAt = 0;
    bool m_clipSet = false;
    SDL_Rect m_clip{};
    // The layer: what the first items of the frame's list draw over black, at the output's
    // size, with those items' fingerprints; the fingerprints of the last frame's items, and
    // how many at its start were as in the frame before it.
    bool m_layered = true;
    TexturePtr m_layer;
    int m_layerWidth = 0, m_layerHeight = 0;
    Letterbox m_layerBox;
    std::vector<std::uint64_t> m_layerHashes, m_lastHashes, m_hashes;
    std::size_t m_lastStable = 0;
    bool m_layerMirrored = false;  // drawn upside down, copied back
    int m_mirrorHeight = 0;        // while so drawn, the layer's height
    std::uint64_t m_layersComposed = 0;
    std::uint64_t m_framesFromLayer = 0;
};

}  // namespace engine::sdl
