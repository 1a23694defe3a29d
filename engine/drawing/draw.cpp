/*
 * Packs the pixels of textures made by code, queues textures for the immediate-mode pass and keeps
 * the count by which engines tell that their kept draw lists are out of date.
 */
#include "engine/drawing/draw.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
// Process-wide: widgets are made on the thread that starts the game and drawn on the frame's.
std::atomic<std::uint64_t> g_drawnChanges{0};

std::uint32_t channel(float v) {
    // Clamping comes first, so 1.7 gives 255 instead of spilling into the neighbouring channel;
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

void noteDrawnChange() {
    g_drawnChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t drawnChanges() {
    return g_drawnChanges.load(std::memory_order_relaxed);
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint32_t alpha = m_format == TextureFormat::Rgb24 ? 0xffu : channel(c.a);
    m_rgba[static_cast<std::size_t>(y) * m_width + x] =
        channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | alpha;
}

void Gui::drawTexture(const RectF& rect, const Texture& texture) {
    DrawItem item;
    item.kind = DrawItem::Kind::Texture;
    item.screenSpace = true;
    item.rect = rect;
    item.color = m_color;
    // Only the address is kept, so the texture must outlive the list's use.
    item.texture = &texture;
    m_list.items.push_back(item);
}

}  // namespace engine
