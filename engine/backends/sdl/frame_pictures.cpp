/*
 * Does a frame's slow work ahead of the painter that will show it. Pictures are decoded by a few
 * threads that take indexes from one shared counter, and handed back to the caller. Texts go
 * through a short-lived painter instead, and their result stays behind in the font library.
 */
#include "engine/backends/sdl/frame_pictures.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "engine/backends/sdl/canvas_painter.hpp"
#include "engine/backends/sdl/picture_decoder.hpp"

namespace engine::sdl {

std::vector<std::pair<std::string, DecodedPicture>> decodeFramePictures(
    const std::filesystem::path& assetsDir, const DrawList& list, float scale) {
    std::vector<std::pair<std::string, DecodedPicture>> out;
    // Views of the items' own strings, not of the copies in out, which move as it grows.
    std::unordered_set<std::string_view> seen;
    // What the painter draws: a picture wholly transparent is skipped there too.
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Picture && item.path && !item.path->empty() &&
            item.color.a > 0 && seen.insert(*item.path).second)
            out.emplace_back(*item.path, DecodedPicture{});
    holdPixelFormats();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each index is handed out once, so no two threads write the same slot, and out no longer
        // grows.
        for (std::size_t i = next++; i < out.size(); i = next++)
            out[i].second = decodePicture(assetsDir, out[i].first, scale);
    };
    // As many threads as the window's decoders and the frame thread together.
    const std::size_t helpers = std::min<std::size_t>(kDecodeThreads, out.size() / 2);
    std::vector<std::thread> threads;
    // One picture starts no helper, five at most two: the calling thread decodes as well.
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&] {
            work();
            // What SDL keeps for each thread (its error text) goes with the thread.
            SDL_TLSCleanup();
        });
    work();
    for (auto& t : threads)
        t.join();
    return out;
}

void shapeFrameTexts(const std::filesystem::path& assetsDir, Log& log, FontLibrary& fonts,
                     const DrawList& list, const Letterbox& box) {
    DrawList texts;
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Text) texts.items.push_back(item);
    if (texts.items.empty()) return;
    // Declared before the renderer that draws on it, so it is destroyed after it.
    SurfacePtr nowhere(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(nowhere ? SDL_CreateSoftwareRenderer(nowhere.get()) : nullptr);
    if (!renderer) return;
    // Only texts rendered while this is on are kept, so it must precede the draw.
    fonts.keepRendered(true);
    {
        CanvasPainter painter(renderer.get(), assetsDir, log, fonts);
        painter.draw(texts, box);
    }
    fonts.keepRendered(false);
}

}  // namespace engine::sdl
