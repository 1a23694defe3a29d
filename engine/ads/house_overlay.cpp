// How the house network's advertisements look: drawn after everything of the game.
#include <algorithm>
#include <string>

#include "engine/ads/house_network.hpp"
#include "engine/draw.hpp"

namespace engine::ads {

namespace {
const std::string kNoPicture;  // a plain coloured rectangle
const std::string kBannerLabel = "Advertisement";
const std::string kInterstitialLabel = "Advertisement";
const std::string kVideoLabel = "Video advertisement";
const std::string kCloseLabel = "X";

// A phone is about 360 density-independent pixels wide; the full-width banner is 32, 50 or
// 90 of them high as the screen is short, middling or tall.
float bannerHeight(float sw, float sh) {
    float density = std::max(sw / 360.f, 0.01f);
    float heightDp = sh / density;
    float dp = heightDp <= 400 ? 32.f : heightDp <= 720 ? 50.f : 90.f;
    return dp * density;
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

void HouseNetwork::drawBanner(DrawList& list, const BannerAd& b, float sw, float sh) const {
    float h = bannerHeight(sw, sh);
    RectF r{0, b.position == BannerPosition::Top ? 0.f : sh - h, sw, h};
    list.items.push_back(rect(r, Color{0.16f, 0.18f, 0.22f, 1}, true));
    list.items.push_back(label(r, kBannerLabel, static_cast<int>(h * 0.4f), true));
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
