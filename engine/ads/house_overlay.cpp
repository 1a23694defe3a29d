// How the house network's advertisements look: drawn after everything of the game.
#include <algorithm>
#include <string>

#include "engine/ads/house_network.hpp"
#include "engine/draw.hpp"
#include "engine/letterbox.hpp"

namespace engine::ads {

namespace {
const std::string kNoPicture;  // a plain coloured rectangle
const std::string kBannerLabel = "Advertisement";
const std::string kInterstitialLabel = "Advertisement";
const std::string kVideoLabel = "Video advertisement";
const std::string kCloseLabel = "X";

// A phone is about 360 density-independent pixels wide (its shorter side); the banner is 320 of
// them wide, 32, 50 or 90 high as the screen is short, middling or tall.
constexpr float kBannerHeightsDp[] = {90.f, 50.f, 32.f};
constexpr float kBannerWidthDp = 320.f;

float density(float sw, float sh) {
    return std::max(std::min(sw, sh) / 360.f, 0.01f);
}

float bannerHeightDp(float sw, float sh) {
    float heightDp = sh / density(sw, sh);
    return heightDp <= 400 ? 32.f : heightDp <= 720 ? 50.f : 90.f;
}

DrawItem rect(const RectF& r, Color c, bool screen) {
    DrawItem item;
    item.kind = DrawItem::Kind::Picture;
    item.screenSpace = screen;
    item.rect = r;
    item.color = c;
    item.path = &kNoPicture;
    return item;
}

DrawItem label(const RectF& r, const std::string& text, int size, bool screen) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.screenSpace = screen;
    item.rect = r;
    item.color = Color{1, 1, 1, 1};
    item.text = &text;
    item.fontSize = size;
    item.bold = true;
    return item;
}
}  // namespace

std::optional<RectF> HouseNetwork::bannerRect(BannerPosition position, float sw, float sh) const {
    if (sw <= 0 || sh <= 0) return std::nullopt;
    const float dp = density(sw, sh);
    const float wanted = bannerHeightDp(sw, sh);
    const CanvasFit fit = CanvasFit::fit(sw, sh);
    const bool top = position == BannerPosition::Top;
    // Above or below the canvas: its bar and the strip of the canvas the game keeps free.
    const float band = fit.offsetY + (top ? m_hooks.topBand : m_hooks.bottomBand) * fit.scale;
    for (float heightDp : kBannerHeightsDp) {
        float h = heightDp * dp;
        if (heightDp > wanted || h > band) continue;
        return RectF{0, top ? 0.f : sh - h, sw, h};
    }
    // Beside the canvas: the top banner at the top of the left bar, the bottom one at the foot
    // of the right bar.
    const float h = wanted * dp, w = kBannerWidthDp * dp;
    if (w > fit.offsetX || h > sh) return std::nullopt;
    const float x = (fit.offsetX - w) / 2 + (top ? 0.f : sw - fit.offsetX);
    return RectF{x, top ? 0.f : sh - h, w, h};
}

void HouseNetwork::drawBanner(DrawList& list, const BannerAd& b, float sw, float sh) const {
    std::optional<RectF> r = bannerRect(b.position, sw, sh);
    if (!r) return;
    list.items.push_back(rect(*r, Color{0.16f, 0.18f, 0.22f, 1}, true));
    list.items.push_back(label(*r, kBannerLabel, static_cast<int>(r->h * 0.4f), true));
}

void HouseNetwork::drawFullScreen(DrawList& list, float sw, float sh) const {
    RectF screen{0, 0, sw, sh};
    list.items.push_back(rect(screen, Color{0.05f, 0.05f, 0.08f, 1}, true));
    const std::string& text =
        m_fullScreen->kind == FullScreenKind::Interstitial ? kInterstitialLabel : kVideoLabel;
    list.items.push_back(label(screen, text, static_cast<int>(sw * 0.06f), true));
    // The close button is where taps are tested: on the canvas.
    const RectF& c = m_hooks.closeButton;
    list.items.push_back(rect(c, Color{0.85f, 0.85f, 0.85f, 0.9f}, false));
    DrawItem x = label(c, kCloseLabel, static_cast<int>(c.h * 0.6f), false);
    x.color = Color{0, 0, 0, 1};
    list.items.push_back(x);
}

void HouseNetwork::draw(DrawList& list, float sw, float sh) const {
    for (auto& [id, b] : m_banners)
        if (b.hasAd && !b.hidden) drawBanner(list, b, sw, sh);
    if (m_fullScreen) drawFullScreen(list, sw, sh);
}

}  // namespace engine::ads
