// How the house network's advertisements look: drawn after everything of the game.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/house_network.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/drawing/letterbox.hpp"

namespace engine::ads {

namespace {
const std::string kNoPicture;    // a plain coloured rectangle
const std::string kMark = "Ad";  // without the house's advertisements
const std::string kCloseLabel = "X";
const Color kMarkFace{0.98f, 0.8f, 0.25f, 1};
const Color kMarkInk{0.1f, 0.08f, 0.05f, 1};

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

DrawItem picture(const RectF& r, const std::string& path) {
    DrawItem item = rect(r, Color{1, 1, 1, 1}, true);
    item.path = &path;
    item.preserveAspect = true;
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

// The mark stores ask for: a small golden tag with "Ad" (in the player's language) on it.
void mark(DrawList& list, float x, float y, float height, const std::string& text) {
    // Two Latin letters, or two wider ones of Chinese characters or Hangul (three bytes each).
    float width = height * (text.size() > 2 ? 2.5f : 1.9f);
    RectF r{x, y, width, height};
    list.items.push_back(rect(r, kMarkFace, true));
    DrawItem t = label(r, text, std::max(1, static_cast<int>(std::ceil(height * 0.62f))), true);
    t.color = kMarkInk;
    list.items.push_back(t);
}

// The colour darkened (by below 1), for the band the full-screen line is written on.
Color shade(Color c, float by) {
    return Color{c.r * by, c.g * by, c.b * by, 1};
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

const HouseAdvert* HouseNetwork::advertAt(int turn) const {
    if (m_adverts.adverts.empty()) return nullptr;
    auto n = static_cast<int>(m_adverts.adverts.size());
    return &m_adverts.adverts[static_cast<std::size_t>(((turn % n) + n) % n)];
}

std::string HouseNetwork::language() const {
    return m_hooks.language ? m_hooks.language() : std::string("en");
}

void HouseNetwork::drawBanner(DrawList& list, const BannerAd& b, float sw, float sh) const {
    std::optional<RectF> placed = bannerRect(b.position, sw, sh);
    if (!placed) return;
    const RectF r = *placed;
    const float h = r.h;
    const HouseAdvert* advert = advertAt(b.advert);
    if (!advert) {
        list.items.push_back(rect(r, Color{0.16f, 0.18f, 0.22f, 1}, true));
        list.items.push_back(label(r, kMark, static_cast<int>(h * 0.4f), true));
        return;
    }
    // The advert's colour, its square picture at the start and its line beside it; the mark
    // in the picture's top corner.
    std::string code = language();
    list.items.push_back(rect(r, advert->colour, true));
    list.items.push_back(picture(RectF{r.x, r.y, h, h}, advert->banner));
    // Its words no smaller than 12 density-independent pixels, the least a small phone's
    // player reads: the line, and the mark's word (62% of the mark's height).
    const float dp = density(sw, sh);
    float pad = h * 0.12f;
    RectF text{r.x + h + pad, r.y, std::max(0.f, r.w - h - 2 * pad), h};
    DrawItem line = label(text, HouseAdverts::inLanguage(advert->line, code),
                          static_cast<int>(std::ceil(std::max(h * 0.23f, 12 * dp))), true);
    line.align = 0;
    list.items.push_back(line);
    mark(list, r.x + h * 0.06f, r.y + h * 0.06f, std::max(h * 0.26f, 19.5f * dp),
         HouseAdverts::inLanguage(m_adverts.mark, code));
}

void HouseNetwork::drawFullScreen(DrawList& list, float sw, float sh) const {
    RectF screen{0, 0, sw, sh};
    const HouseAdvert* advert = advertAt(m_fullScreen->advert);
    if (!advert) {
        list.items.push_back(rect(screen, Color{0.05f, 0.05f, 0.08f, 1}, true));
        list.items.push_back(label(screen, kMark, static_cast<int>(sw * 0.06f), true));
    } else {
        std::string code = language();
        list.items.push_back(rect(screen, advert->colour, true));
        // The upright picture as large as the screen allows; a video moves slowly closer
        // over its length, as a filmed advertisement would.
        RectF art = screen;
        if (m_fullScreen->kind != FullScreenKind::Interstitial && m_videoLength > 0) {
            double t = (m_hooks.now() - m_fullScreen->startedAt) / m_videoLength;
            float grow = 1 + 0.12f * static_cast<float>(std::clamp(t, 0.0, 1.0));
            art = RectF{sw * (1 - grow) / 2, sh * (1 - grow) * 0.35f, sw * grow, sh * grow};
        }
        list.items.push_back(picture(art, advert->fullScreen));
        float unit = std::min(sw, sh * 9 / 16);
        RectF band{0, sh - unit * 0.42f, sw, unit * 0.3f};
        list.items.push_back(rect(band, shade(advert->colour, 0.45f), true));
        RectF text{band.x + unit * 0.06f, band.y, std::max(0.f, band.w - unit * 0.12f), band.h};
        list.items.push_back(label(text, HouseAdverts::inLanguage(advert->line, code),
                                   static_cast<int>(unit * 0.062f), true));
        if (m_fullScreen->kind != FullScreenKind::Interstitial && m_videoLength > 0) {
            // How much of the video has played, along the foot of the screen.
            double t = (m_hooks.now() - m_fullScreen->startedAt) / m_videoLength;
            float played = static_cast<float>(std::clamp(t, 0.0, 1.0));
            float barH = std::max(4.f, unit * 0.012f);
            list.items.push_back(rect(RectF{0, sh - barH, sw, barH}, Color{0, 0, 0, 0.5f}, true));
            list.items.push_back(rect(RectF{0, sh - barH, sw * played, barH}, kMarkFace, true));
        }
        mark(list, unit * 0.04f, unit * 0.05f, unit * 0.07f,
             HouseAdverts::inLanguage(m_adverts.mark, code));
    }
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
