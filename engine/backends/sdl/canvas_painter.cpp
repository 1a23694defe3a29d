#include "engine/backends/sdl/canvas_painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/asset_path.hpp"
#include "engine/picture_header.hpp"

namespace engine::sdl {

namespace {
// Pictures of rooms are large (a full view is 8 MiB as a texture); those not shown lately go
// once this much is held, which keeps a handful of views at hand.
constexpr std::size_t kPictureBudget = std::size_t{64} << 20;
// Texts and code-made textures not drawn for this many frames are freed.
constexpr std::uint64_t kKeepFrames = 120;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

void tint(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

SDL_Rect pixelRect(const RectF& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return SDL_Rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

RectF intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return RectF{x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

void copy(SDL_Renderer* r, SDL_Texture* t, const RectF& dst, float rotation,
          const RectF& pivotRect) {
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (rotation == 0) {
        SDL_RenderCopyF(r, t, nullptr, &d);
        return;
    }
    // Turns about the centre of the object's rect, which for text differs from the text's.
    SDL_FPoint pivot{pivotRect.x + pivotRect.w / 2 - dst.x, pivotRect.y + pivotRect.h / 2 - dst.y};
    SDL_RenderCopyExF(r, t, nullptr, &d, rotation, &pivot, SDL_FLIP_NONE);
}

TexturePtr upload(SDL_Renderer* r, SDL_Surface* s) {
    TexturePtr t(SDL_CreateTextureFromSurface(r, s));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}
}  // namespace

CanvasPainter::CanvasPainter(SDL_Renderer* renderer, std::filesystem::path assetsDir, Log& log,
                             FontLibrary& fonts)
    : m_renderer(renderer),
      m_assetsDir(std::move(assetsDir)),
      m_log(log),
      m_fonts(fonts),
      m_layouts(fonts.faceGroup()) {}

CanvasPainter::~CanvasPainter() = default;

void CanvasPainter::clear() {
    setClip(nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void CanvasPainter::setClip(const SDL_Rect* rect) {
    if (!rect) {
        if (m_clipSet) SDL_RenderSetClipRect(m_renderer, nullptr);
        m_clipSet = false;
        return;
    }
    if (m_clipSet && m_clip.x == rect->x && m_clip.y == rect->y && m_clip.w == rect->w &&
        m_clip.h == rect->h)
        return;
    m_clip = *rect;
    m_clipSet = true;
    SDL_RenderSetClipRect(m_renderer, &m_clip);
}

void CanvasPainter::draw(const DrawList& list, const Letterbox& box, const RectF* clip) {
    // Views beside the shown one lie off the canvas; the bars must not show them.
    RectF canvasClip = box.viewport();
    if (clip) canvasClip = intersect(canvasClip, box.toScreen(*clip));
    const SDL_Rect canvasPixels = pixelRect(canvasClip);
    if (canvasPixels.w <= 0 || canvasPixels.h <= 0) return;

    for (const DrawItem& item : list.items) {
        RectF dst = item.screenSpace ? item.rect : box.toScreen(item.rect);
        setClip(item.screenSpace ? nullptr : &canvasPixels);
        switch (item.kind) {
            case DrawItem::Kind::Picture:
                drawPicture(item, dst);
                break;
            case DrawItem::Kind::Text:
                drawText(item, dst, item.screenSpace ? 1.f : box.scale);
                break;
            case DrawItem::Kind::Texture:
                if (item.texture && item.color.a > 0)
                    if (SDL_Texture* t = raw(*item.texture)) {
                        tint(t, item.color);
                        copy(m_renderer, t, dst, item.rotation, dst);
                    }
                break;
        }
    }
    setClip(nullptr);
}

void CanvasPainter::drawPicture(const DrawItem& item, const RectF& dst) {
    if (item.color.a <= 0) return;
    SDL_Texture* t = nullptr;
    RectF where = dst;
    if (item.path && !item.path->empty()) {
        const Cached* p = picture(*item.path);
        if (!p) return;
        t = p->texture.get();
        if (item.preserveAspect && p->width > 0 && p->height > 0) {
            float s = std::min(dst.w / static_cast<float>(p->width),
                               dst.h / static_cast<float>(p->height));
            float w = static_cast<float>(p->width) * s, h = static_cast<float>(p->height) * s;
            where = RectF{dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
        }
    } else {
        // An image without a picture is a plain panel of its colour.
        t = white();
    }
    if (!t) return;
    tint(t, item.color);
    copy(m_renderer, t, where, item.rotation, dst);
}

void CanvasPainter::drawText(const DrawItem& item, const RectF& dst, float scale) {
    if (!item.text || item.text->empty() || item.color.a <= 0) return;
    if (item.fontSize <= 0 || scale <= 0) return;
    // Laid out in the item's own units, the same lines as every other backend.
    const text::TextLayout& layout = m_layouts.get(
        *item.text, text::TextBox{item.rect.w, item.rect.h, item.fontSize, item.bold});
    const Cached* t = text(item, layout, scale);
    if (!t) return;
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = item.align == 0   ? dst.x
              : item.align == 2 ? dst.x + dst.w - w
                                : dst.x + (dst.w - w) / 2;
    float y = dst.y + (dst.h - h) / 2;
    tint(t->texture.get(), item.color);
    copy(m_renderer, t->texture.get(), RectF{std::round(x), std::round(y), w, h}, item.rotation,
         dst);
}

const CanvasPainter::Cached* CanvasPainter::picture(const std::string& path) {
    auto it = m_pictures.find(path);
    if (it == m_pictures.end()) {
        Cached entry;
        auto file = assetFile(m_assetsDir, path);
        std::string why;
        if (!file) {
            m_log.error("picture \"" + path + "\" not drawn: not a path below the assets folder");
        } else if (!readPictureHeader(*file, why)) {
            m_log.error("picture \"" + path + "\" not drawn: " + why);
        } else if (SurfacePtr s{IMG_Load(file->c_str())}; !s) {
            m_log.error("picture \"" + path + "\" not drawn: " + IMG_GetError());
        } else {
            entry.texture = upload(m_renderer, s.get());
            entry.width = s->w;
            entry.height = s->h;
            if (!entry.texture)
                m_log.error("picture \"" + path + "\" not drawn: " + SDL_GetError());
            else
                m_pictureBytes += static_cast<std::size_t>(s->w) * s->h * 4;
        }
        it = m_pictures.emplace(path, std::move(entry)).first;
    }
    it->second.lastUsed = m_frame;
    return it->second.texture ? &it->second : nullptr;
}

const CanvasPainter::Cached* CanvasPainter::text(const DrawItem& item,
                                                 const text::TextLayout& layout, float scale) {
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale));
    if (pixelSize <= 0) return nullptr;
    std::string key;
    for (const std::string& line : layout.lines)
        key += line + '\n';
    key += '\0';
    key += std::to_string(pixelSize) + ',' + std::to_string(layout.lineHeight * scale) + ',' +
           std::to_string(item.align) + (item.bold ? ",b" : "");
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        Cached entry;
        ++m_textsShaped;
        if (SurfacePtr s = m_fonts.render(layout.lines, pixelSize, layout.lineHeight * scale,
                                          item.bold, item.align)) {
            entry.texture = upload(m_renderer, s.get());
            entry.width = s->w;
            entry.height = s->h;
        }
        it = m_texts.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = m_frame;
    return it->second.texture ? &it->second : nullptr;
}

SDL_Texture* CanvasPainter::raw(const Texture& texture) {
    Raw& r = m_raw[&texture];
    r.lastUsed = m_frame;
    // Compared by content: a texture freed and another made at the same address must not
    // show the old pixels.
    if (r.texture && r.width == texture.width() && r.height == texture.height() &&
        r.pixels == texture.rgba())
        return r.texture.get();
    if (!r.texture || r.width != texture.width() || r.height != texture.height()) {
        r.texture.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA8888,
                                          SDL_TEXTUREACCESS_STATIC, texture.width(),
                                          texture.height()));
        if (!r.texture) return nullptr;
        SDL_SetTextureBlendMode(r.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(r.texture.get(), SDL_ScaleModeLinear);
        r.width = texture.width();
        r.height = texture.height();
    }
    r.pixels = texture.rgba();
    SDL_UpdateTexture(r.texture.get(), nullptr, r.pixels.data(), r.width * 4);
    return r.texture.get();
}

SDL_Texture* CanvasPainter::white() {
    if (!m_white) {
        m_white.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA8888,
                                        SDL_TEXTUREACCESS_STATIC, 1, 1));
        if (!m_white) return nullptr;
        const std::uint32_t pixel = 0xffffffffu;
        SDL_UpdateTexture(m_white.get(), nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(m_white.get(), SDL_BLENDMODE_BLEND);
    }
    return m_white.get();
}

void CanvasPainter::evictPictures() {
    if (m_pictureBytes <= kPictureBudget) return;
    std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
    for (auto& [path, entry] : m_pictures)
        if (entry.texture && entry.lastUsed < m_frame) byAge.emplace_back(entry.lastUsed, &path);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [used, path] : byAge) {
        if (m_pictureBytes <= kPictureBudget) break;
        auto it = m_pictures.find(*path);
        m_pictureBytes -= static_cast<std::size_t>(it->second.width) * it->second.height * 4;
        m_pictures.erase(it);
    }
}

void CanvasPainter::endFrame() {
    evictPictures();
    std::erase_if(m_texts,
                  [&](const auto& e) { return e.second.lastUsed + kKeepFrames < m_frame; });
    std::erase_if(m_raw, [&](const auto& e) { return e.second.lastUsed + kKeepFrames < m_frame; });
    ++m_frame;
}

void CanvasPainter::dropTextures() {
    // Missing pictures stay known as missing; they were logged once already.
    std::erase_if(m_pictures, [](const auto& e) { return e.second.texture != nullptr; });
    m_pictureBytes = 0;
    m_texts.clear();
    m_raw.clear();
    m_white.reset();
    m_clipSet = false;
}

}  // namespace engine::sdl
