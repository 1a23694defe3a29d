#include "engine/backends/sdl/canvas_painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>
#include <tuple>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/backends/sdl/asset_path.hpp"
#include "engine/drawing/frame_signature.hpp"
#include "engine/drawing/picture_header.hpp"
#include "engine/world/engine.hpp"

namespace engine::sdl {

namespace {
// Texts and code-made textures not drawn for this many frames are freed.
constexpr std::uint64_t kKeepFrames = 120;
// How long a frame that waits for its pictures may spend setting its texts meanwhile (the
// room's first frame has a dozen, 6-7 ms).
constexpr double kTextsAheadSeconds = 0.006;
// Once this much of pictures and texts has been let go, and at most this often, the heaps hand
// their free pages back to the system: the decoders' threads and the frame thread free by the
// megabyte in pieces that would otherwise stay resident between the heaps' chunks.
constexpr std::size_t kReturnAfterBytes = std::size_t{2} << 20;
constexpr std::uint64_t kReturnEveryFrames = 60;
// The fewest items, from the first one shown, that the frame's layer takes in: copying the
// layer costs about what drawing one whole view does.
constexpr std::size_t kLeastLayerItems = 2;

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

// Bytes of a whole canvas of pictures kept at that scale.
double canvasBytes(float scale) {
    const double s = scale;
    return static_cast<double>(Engine::kCanvasWidth) * s *
           static_cast<double>(Engine::kCanvasHeight) * s * 4;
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
                             FontLibrary& fonts, PictureLoading loading,
                             std::function<void()> decoded)
    : m_renderer(renderer),
      m_assetsDir(std::move(assetsDir)),
      m_log(log),
      m_fonts(fonts),
      m_layouts(fonts.faceGroup()) {
    if (loading == PictureLoading::Ahead)
        m_decoder =
            std::make_unique<PictureDecoder>(m_assetsDir, kDecodeThreads, std::move(decoded));
}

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
    SDL_Rect set = m_clip;
    if (m_mirrorHeight > 0) set.y = m_mirrorHeight - set.y - set.h;
    SDL_RenderSetClipRect(m_renderer, &set);
}

void CanvasPainter::copy(SDL_Texture* t, const RectF& dst, float rotation, const RectF& pivotRect) {
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (m_mirrorHeight > 0) {
        // Upside down in a layer whose rows go up (see composeLayer): the same turn seen in a
        // mirror goes the other way, about the mirrored pivot.
        const auto h = static_cast<float>(m_mirrorHeight);
        d.y = h - dst.y - dst.h;
        SDL_FPoint pivot{pivotRect.x + pivotRect.w / 2 - dst.x,
                         (h - (pivotRect.y + pivotRect.h / 2)) - d.y};
        SDL_RenderCopyExF(m_renderer, t, nullptr, &d, -rotation, &pivot, SDL_FLIP_VERTICAL);
        return;
    }
    if (rotation == 0) {
        SDL_RenderCopyF(m_renderer, t, nullptr, &d);
        return;
    }
    // Turns about the centre of the object's rect, which for text differs from the text's.
    SDL_FPoint pivot{pivotRect.x + pivotRect.w / 2 - dst.x, pivotRect.y + pivotRect.h / 2 - dst.y};
    SDL_RenderCopyExF(m_renderer, t, nullptr, &d, rotation, &pivot, SDL_FLIP_NONE);
}

void CanvasPainter::draw(const DrawList& list, const Letterbox& box, const RectF* clip) {
    setScale(box);
    // Views beside the shown one lie off the canvas; the bars must not show them.
    RectF canvasClip = box.viewport();
    if (clip) canvasClip = intersect(canvasClip, box.toScreen(*clip));
    const SDL_Rect canvasPixels = pixelRect(canvasClip);
    if (canvasPixels.w <= 0 || canvasPixels.h <= 0) return;

    const std::size_t first = firstShown(list, box, canvasPixels);
    drawItems(list, box, canvasPixels, 0, list.items.size(), first, false);
    setClip(nullptr);
}

void CanvasPainter::drawItems(const DrawList& list, const Letterbox& box,
                              const SDL_Rect& canvasPixels, std::size_t from, std::size_t to,
                              std::size_t first, bool lookOnly) {
    for (std::size_t i = from; i < to; ++i) {
        const DrawItem& item = list.items[i];
        // Screen items below the cover may lie beside the canvas, where nothing covers them.
        const bool shown = !lookOnly && (i >= first || item.screenSpace);
        if (!shown && !lookOnly) ++m_itemsHidden;
        RectF dst = item.screenSpace ? item.rect : box.toScreen(item.rect);
        if (shown) setClip(item.screenSpace ? nullptr : &canvasPixels);
        switch (item.kind) {
            case DrawItem::Kind::Picture:
                drawPicture(item, dst, shown);
                break;
            case DrawItem::Kind::Text:
                drawText(item, dst, item.screenSpace ? 1.f : box.scale, shown);
                break;
            case DrawItem::Kind::Texture:
                if (item.texture && item.color.a > 0)
                    if (SDL_Texture* t = raw(*item.texture); t && shown) {
                        tint(t, item.color);
                        copy(t, dst, item.rotation, dst);
                    }
                break;
        }
    }
}

void CanvasPainter::setLayered(bool layered) {
    // The layer stays, for the frames after it is on again.
    m_layered = layered;
}

void CanvasPainter::drawFrame(const DrawList& list, const Letterbox& box) {
    setScale(box);
    const SDL_Rect canvasPixels = pixelRect(box.viewport());
    if (canvasPixels.w <= 0 || canvasPixels.h <= 0) {
        clear();
        return;
    }
    m_hashes.clear();
    for (const DrawItem& item : list.items) {
        FrameSignature one;
        one.add(item);
        m_hashes.push_back(one.value());
    }
    // The items at the start that the frame before drew alike, and how many of them it found
    // so too: what stayed for three frames is worth a layer that takes in more of them.
    const auto differ =
        std::mismatch(m_hashes.begin(), m_hashes.end(), m_lastHashes.begin(), m_lastHashes.end());
    const auto stable = static_cast<std::size_t>(differ.first - m_hashes.begin());
    const std::size_t settled = std::min(stable, m_lastStable);
    m_lastStable = stable;
    std::swap(m_lastHashes, m_hashes);
    const std::vector<std::uint64_t>& hashes = m_lastHashes;

    const std::size_t first = firstShown(list, box, canvasPixels);
    // The layer covers the whole output, the bars beside the canvas too.
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight) != 0)
        outputWidth = outputHeight = 0;
    const bool holds = m_layer && m_layerBox == box && m_layerWidth == outputWidth &&
                       m_layerHeight == outputHeight && m_layerHashes.size() <= hashes.size() &&
                       std::equal(m_layerHashes.begin(), m_layerHashes.end(), hashes.begin());
    std::size_t count = 0;
    if (!m_layered) {
        count = 0;
    } else if (holds && m_layerHashes.size() >= settled) {
        count = m_layerHashes.size();
    } else {
        const std::size_t take = holds ? settled : stable;
        if (take >= first + kLeastLayerItems && outputWidth > 0 && outputHeight > 0)
            count = composeLayer(list, box, canvasPixels, take, first, outputWidth, outputHeight)
                        ? take
                        : 0;
        else if (holds)
            count = m_layerHashes.size();
    }

    if (count == 0) {
        clear();
        drawItems(list, box, canvasPixels, 0, list.items.size(), first, false);
    } else {
        // The layer holds the bars' black too: it replaces the clear.
        setClip(nullptr);
        SDL_RenderCopyEx(m_renderer, m_layer.get(), nullptr, nullptr, 0, nullptr,
                         m_layerMirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        // What the layer shows stays kept as if drawn.
        drawItems(list, box, canvasPixels, 0, count, first, true);
        drawItems(list, box, canvasPixels, count, list.items.size(), first, false);
        ++m_framesFromLayer;
    }
    setClip(nullptr);
}

bool CanvasPainter::composeLayer(const DrawList& list, const Letterbox& box,
                                 const SDL_Rect& canvasPixels, std::size_t count, std::size_t first,
                                 int width, int height) {
    m_layerHashes.clear();
    if (!m_layer || m_layerWidth != width || m_layerHeight != height) {
        m_layer.reset(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width, height));
        if (!m_layer) return false;
        // Copied one to one over the whole output, as it stands.
        SDL_SetTextureBlendMode(m_layer.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_layer.get(), SDL_ScaleModeNearest);
        m_layerWidth = width;
        m_layerHeight = height;
    }
    // Each target keeps a clip of its own.
    setClip(nullptr);
    if (SDL_SetRenderTarget(m_renderer, m_layer.get()) != 0) {
        m_layer.reset();
        return false;
    }
    m_clipSet = false;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // OpenGL's rows go up in a texture drawn into and down on the window, and where an edge
    // falls on a pixel's centre the side it is drawn to follows the rows: the layer is drawn
    // upside down there, and copied back, so that every edge lands where it does on the
    // window.
    SDL_RendererInfo info{};
    m_layerMirrored = SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name &&
                      std::string_view(info.name).starts_with("opengl");
    m_mirrorHeight = m_layerMirrored ? height : 0;
    drawItems(list, box, canvasPixels, 0, count, first, false);
    setClip(nullptr);
    m_mirrorHeight = 0;
    SDL_SetRenderTarget(m_renderer, nullptr);
    m_clipSet = false;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_layerHashes.assign(m_lastHashes.begin(),
                         m_lastHashes.begin() + static_cast<std::ptrdiff_t>(count));
    m_layerBox = box;
    ++m_layersComposed;
    return true;
}

std::size_t CanvasPainter::firstShown(const DrawList& list, const Letterbox& box,
                                      const SDL_Rect& area) {
    for (std::size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& item = list.items[i];
        if (item.rotation != 0 || byte(item.color.a) != 255) continue;
        RectF where = item.screenSpace ? item.rect : box.toScreen(item.rect);
        switch (item.kind) {
            case DrawItem::Kind::Picture:
                if (item.path && !item.path->empty()) {
                    // Only a picture already there: one still to come is not known opaque.
                    auto it = m_pictures.find(*item.path);
                    if (it == m_pictures.end() || !it->second.texture || !it->second.opaque)
                        continue;
                    where = pictureRect(item, where, it->second);
                }
                break;
            case DrawItem::Kind::Texture: {
                // A colour-only texture is opaque whatever it holds, once it is made.
                auto it = item.texture ? m_raw.find(item.texture) : m_raw.end();
                if (it == m_raw.end() || !it->second.texture ||
                    item.texture->format() != TextureFormat::Rgb24)
                    continue;
                break;
            }
            case DrawItem::Kind::Text:
                continue;
        }
        // Every pixel whose centre lies in the rect is drawn by it.
        if (where.x <= static_cast<float>(area.x) && where.y <= static_cast<float>(area.y) &&
            where.x + where.w >= static_cast<float>(area.x + area.w) &&
            where.y + where.h >= static_cast<float>(area.y + area.h))
            return i;
    }
    return 0;
}

RectF CanvasPainter::pictureRect(const DrawItem& item, const RectF& dst, const Cached& picture) {
    if (!item.preserveAspect || picture.width <= 0 || picture.height <= 0) return dst;
    float s = std::min(dst.w / static_cast<float>(picture.width),
                       dst.h / static_cast<float>(picture.height));
    float w = static_cast<float>(picture.width) * s, h = static_cast<float>(picture.height) * s;
    return RectF{dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
}

void CanvasPainter::drawPicture(const DrawItem& item, const RectF& dst, bool shown) {
    if (item.color.a <= 0) return;
    SDL_Texture* t = nullptr;
    RectF where = dst;
    if (item.path && !item.path->empty()) {
        const Cached* p = picture(*item.path);
        if (!p) return;
        t = p->texture.get();
        where = pictureRect(item, dst, *p);
    } else {
        // An image without a picture is a plain panel of its colour.
        t = white();
    }
    if (!t || !shown) return;
    tint(t, item.color);
    copy(t, where, item.rotation, dst);
}

void CanvasPainter::drawText(const DrawItem& item, const RectF& dst, float scale, bool shown) {
    if (!item.text || item.text->empty() || item.color.a <= 0) return;
    if (item.fontSize <= 0 || scale <= 0) return;
    // Laid out in the item's own units, the same lines as every other backend.
    const text::TextLayout& layout = m_layouts.get(
        *item.text, text::TextBox{item.rect.w, item.rect.h, item.fontSize, item.bold});
    const Cached* t = text(item, layout, scale);
    if (!t || !shown) return;
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = item.align == 0   ? dst.x
              : item.align == 2 ? dst.x + dst.w - w
                                : dst.x + (dst.w - w) / 2;
    float y = dst.y + (dst.h - h) / 2;
    tint(t->texture.get(), item.color);
    copy(t->texture.get(), RectF{std::round(x), std::round(y), w, h}, item.rotation, dst);
}

const CanvasPainter::Cached* CanvasPainter::picture(const std::string& path) {
    auto it = m_pictures.find(path);
    Cached* entry = it == m_pictures.end() ? nullptr : &it->second;
    if (!entry) {
        // A picture the frame was not prepared for: the frame waits for this one.
        DecodedPicture d;
        if (auto w = m_waiting.find(path); w != m_waiting.end()) {
            m_waitingBytes -= w->second.bytes();
            d = std::move(w->second);
            m_waiting.erase(w);
        } else if (m_decoder) {
            d = m_decoder->waitFor(path, m_scale);
        } else {
            d = decodePicture(m_assetsDir, path, m_scale);
            ++m_decodedHere;
            m_decodedHerePaths.insert(path);
        }
        entry = &keep(path, std::move(d));
    }
    entry->lastUsed = m_frame;
    // A picture back on screen after a while is one the player comes back to.
    Shown& shown = m_shown[path];
    if (shown.lastFrame + 1 < m_frame) ++shown.times;
    shown.lastFrame = m_frame;
    if (shown.scene != m_scene) {
        shown.scene = m_scene;
        ++shown.scenes;
    }
    return entry->texture ? entry : nullptr;
}

CanvasPainter::Cached& CanvasPainter::keep(const std::string& path, DecodedPicture decoded) {
    Cached entry;
    if (!decoded.surface) {
        m_log.error("picture \"" + path + "\" not drawn: " + decoded.error);
    } else {
        entry.texture = upload(m_renderer, decoded.surface.get());
        entry.width = decoded.width;
        entry.height = decoded.height;
        if (!entry.texture) {
            m_log.error("picture \"" + path + "\" not drawn: " + SDL_GetError());
        } else {
            entry.bytes = decoded.bytes();
            entry.opaque = decoded.opaque;
            m_pictureBytes += entry.bytes;
        }
    }
    entry.lastUsed = m_frame;
    return m_pictures.insert_or_assign(path, std::move(entry)).first->second;
}

std::size_t CanvasPainter::estimate(const std::string& path) {
    auto it = m_sizes.find(path);
    if (it == m_sizes.end()) {
        std::size_t pixels = 0;
        std::string why;
        if (auto file = assetFile(m_assetsDir, path))
            if (auto h = readPictureHeader(*file, why))
                pixels = static_cast<std::size_t>(h->width) * h->height;
        it = m_sizes.emplace(path, pixels).first;
    }
    return static_cast<std::size_t>(static_cast<double>(it->second) * m_scale * m_scale * 4);
}

float CanvasPainter::pictureScale(const Letterbox& box) {
    // In steps of a sixteenth, so that a window dragged wider does not decode everything anew
    // at each pixel.
    return std::min(1.f, std::ceil(box.scale * 16) / 16);
}

std::size_t CanvasPainter::pictureBudget(const Letterbox& box) {
    const float s = pictureScale(box);
    const int canvases = s >= 1 ? kFullSizeBudgetCanvases : kPictureBudgetCanvases;
    return std::max(kPictureMemoryBudget, static_cast<std::size_t>(canvasBytes(s) * canvases));
}

void CanvasPainter::adopt(std::vector<std::pair<std::string, DecodedPicture>> decoded) {
    for (auto& d : decoded) {
        // Decoded all the same, if elsewhere.
        ++m_decodedHere;
        m_decodedHerePaths.insert(d.first);
        m_adopted.push_back(std::move(d));
    }
}

void CanvasPainter::setScale(const Letterbox& box) {
    float s = pictureScale(box);
    if (s == m_scale || s <= 0) return;
    m_budget = pictureBudget(box);
    if (m_scale > 0) {
        std::erase_if(m_pictures, [](const auto& e) { return e.second.texture != nullptr; });
        m_pictureBytes = 0;
        m_waiting.clear();
        m_waitingBytes = 0;
    }
    m_scale = s;
}

bool CanvasPainter::prepare(std::span<const DrawList* const> lists,
                            const std::vector<std::string>& soon, const Letterbox& box,
                            bool sceneChanged, bool helpDecoding) {
    setScale(box);
    if (sceneChanged) ++m_scene;
    if (!m_decoder) return true;
    auto done = m_decoder->takeDone();
    std::move(m_adopted.begin(), m_adopted.end(), std::back_inserter(done));
    m_adopted.clear();
    for (auto& [path, d] : done) {
        if (d.scale != m_scale || m_pictures.contains(path) || m_waiting.contains(path)) continue;
        m_waitingBytes += d.bytes();
        m_waiting.emplace(std::move(path), std::move(d));
    }

    std::vector<const std::string*> needed;
    std::unordered_set<std::string_view> seen;
    for (const DrawList* list : lists)
        for (const DrawItem& item : list->items)
            if (item.kind == DrawItem::Kind::Picture && item.path && !item.path->empty() &&
                item.color.a > 0 && seen.insert(*item.path).second)
                needed.push_back(item.path);

    std::size_t spent = 0;
    // Uploads a decoded picture within the frame's budget; the first of a frame goes in
    // whatever its size, so that a picture larger than the budget still gets there.
    auto uploadNow = [&](const std::string& path) {
        auto w = m_waiting.find(path);
        if (w == m_waiting.end()) return false;
        std::size_t b = w->second.bytes();
        if (spent > 0 && spent + b > kUploadBytesPerFrame) return false;
        DecodedPicture d = std::move(w->second);
        m_waiting.erase(w);
        m_waitingBytes -= b;
        keep(path, std::move(d));
        m_released += b;
        spent += b;
        return true;
    };
    auto held = [&](const std::string& path) -> std::optional<std::size_t> {
        if (auto it = m_pictures.find(path); it != m_pictures.end()) return it->second.bytes;
        if (auto it = m_waiting.find(path); it != m_waiting.end()) return it->second.bytes();
        return std::nullopt;
    };

    bool ready = true;
    // Only drawing marks a picture used: what a frame needs is kept by m_keep while it is
    // prepared, and a picture the screen no longer shows may go at the next frame's end even
    // when frames were prepared (and not drawn) in between.
    for (const std::string* path : needed)
        if (!m_pictures.contains(*path) && !uploadNow(*path)) {
            if (pictureTrace())
                std::fprintf(stderr, "roomescape: picture awaited (%s): %s\n",
                             m_waiting.contains(*path) ? "to upload" : "decoding", path->c_str());
            ready = false;
        }

    // What the decoders do next: what this frame lacks, then as much of what may come soon
    // as the budget holds with it.
    std::vector<std::string> ask;
    std::size_t planned = 0;
    m_keep.clear();
    for (const std::string* path : needed) {
        m_keep.insert(*path);
        auto b = held(*path);
        planned += b ? *b : estimate(*path);
        if (!b) ask.push_back(*path);
    }
    std::vector<const std::string*> horizon;
    // Before the first frame only that frame's pictures: a lean start.
    std::span<const std::string> upcoming;
    if (!helpDecoding) upcoming = soon;
    // What is held already first: a forecast picture is not let go to make room for another
    // forecast one, to be decoded again when the forecast turns back.
    for (const std::string& path : upcoming) {
        if (path.empty() || m_keep.contains(path)) continue;
        auto b = held(path);
        if (!b || planned + *b > m_budget) continue;
        planned += *b;
        m_keep.insert(path);
        horizon.push_back(&path);
    }
    // Then the small pictures shown lately, ahead of decoding more of what may come.
    std::vector<std::pair<std::uint64_t, const std::string*>> smallOnes;
    for (const auto& [path, entry] : m_pictures)
        if (entry.texture && small(entry.bytes) && !m_keep.contains(path))
            smallOnes.emplace_back(keepScore(path, entry.lastUsed, entry.bytes), &path);
    std::sort(smallOnes.begin(), smallOnes.end(), std::greater<>());
    for (const auto& [score, path] : smallOnes) {
        const std::size_t bytes = m_pictures.at(*path).bytes;
        if (planned + bytes > m_budget) continue;
        planned += bytes;
        m_keep.insert(*path);
    }
    // A forecast picture still to decode, when there is room for it.
    auto planSoon = [&](const std::string& path) {
        if (path.empty() || m_keep.contains(path)) return false;
        auto b = held(path);
        std::size_t bytes = b ? *b : estimate(path);
        if (planned + bytes > m_budget) return false;
        planned += bytes;
        m_keep.insert(path);
        horizon.push_back(&path);
        if (!b) ask.push_back(path);
        return true;
    };
    // Then what was on screen before, the likeliest to be shown again first (the views one
    // keeps passing through), within half the budget: the player often goes back, where a
    // forecast picture never shown is a guess (over both walkthroughs this halves the
    // pictures decoded again, for a few more frames that wait for one). Not what the scene
    // before showed.
    std::vector<std::pair<std::uint64_t, const std::string*>> lately;
    for (const auto& [path, entry] : m_pictures) {
        auto shown = m_shown.find(path);
        // Between a change of scene and the frame that lets go of the scene before, only what
        // the new scene showed.
        const bool letGoNear = sceneChanged || m_sceneLetGoDue;
        if (entry.texture && !m_keep.contains(path) && shown != m_shown.end() &&
            (!letGoNear || shown->second.scene == m_scene))
            lately.emplace_back(keepScore(path, entry.lastUsed, entry.bytes), &path);
    }
    std::sort(lately.begin(), lately.end(), std::greater<>());
    std::size_t reserved = 0;
    for (const auto& [used, path] : lately) {
        const std::size_t bytes = m_pictures.at(*path).bytes;
        if (planned + bytes > m_budget || reserved + bytes > m_budget / 2) continue;
        planned += bytes;
        reserved += bytes;
        m_keep.insert(*path);
    }
    // Then the rest of what may come: one too large for what is left does not keep out
    // smaller ones behind it.
    for (const std::string& path : upcoming)
        planSoon(path);
    for (const std::string* path : horizon)
        if (!m_pictures.contains(*path)) uploadNow(*path);
    m_decoder->want(ask, m_scale);
    if (!ready && helpDecoding) {
        // Nothing is on screen yet to keep smooth: this thread decodes beside the workers,
        // from the other end of what the frame lacks.
        for (auto it = needed.rbegin(); it != needed.rend(); ++it)
            if (!m_pictures.contains(**it)) {
                if (auto w = m_waiting.find(**it); w != m_waiting.end()) {
                    m_waitingBytes -= w->second.bytes();
                    DecodedPicture d = std::move(w->second);
                    m_waiting.erase(w);
                    keep(**it, std::move(d));
                } else {
                    keep(**it, m_decoder->waitFor(**it, m_scale));
                }
            }
        ready = true;
    }

    // The frame waits anyway: its texts are set meanwhile, so that the frame finally drawn
    // (the first of a scene, say) has only its pictures' uploads left to do.
    if (!ready) setTextsAhead(lists, box);

    const bool letGo = std::exchange(m_sceneLetGoDue, sceneChanged);
    if (letGo) {
        // What the scene before showed and this one does not soon show goes now, but for
        // the small pictures every scene may show (the loading mark, a window's close button)
        // and those that scenes before showed too (a window's frame): within the budget, they
        // are likely in the next scene as well.
        auto shared = [&](const std::string& path) {
            auto it = m_shown.find(path);
            return it != m_shown.end() && it->second.scenes > 1;
        };
        std::erase_if(m_pictures, [&](const auto& e) {
            if (!e.second.texture || m_keep.contains(e.first) || small(e.second.bytes) ||
                shared(e.first))
                return false;
            m_pictureBytes -= e.second.bytes;
            m_released += e.second.bytes;
            if (pictureTrace())
                std::fprintf(stderr, "roomescape: picture let go with its scene: %s\n",
                             e.first.c_str());
            return true;
        });
        std::erase_if(m_waiting, [&](const auto& e) {
            if (m_keep.contains(e.first) || small(e.second.bytes())) return false;
            m_waitingBytes -= e.second.bytes();
            m_released += e.second.bytes();
            return true;
        });
    }
    evictPictures();
    return ready;
}

void CanvasPainter::setTextsAhead(std::span<const DrawList* const> lists, const Letterbox& box) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto budget = static_cast<Uint64>(static_cast<double>(SDL_GetPerformanceFrequency()) *
                                            kTextsAheadSeconds);
    for (const DrawList* list : lists)
        for (const DrawItem& item : list->items) {
            if (item.kind != DrawItem::Kind::Text || !item.text || item.text->empty() ||
                item.color.a <= 0 || item.fontSize <= 0)
                continue;
            const float scale = item.screenSpace ? 1.f : box.scale;
            if (scale <= 0) continue;
            // As drawText() lays it out and keys it: the frame drawn finds it made.
            const text::TextLayout& layout = m_layouts.get(
                *item.text, text::TextBox{item.rect.w, item.rect.h, item.fontSize, item.bold});
            text(item, layout, scale);
            if (SDL_GetPerformanceCounter() - start > budget) return;
        }
}

bool CanvasPainter::hasWork() const {
    if (!m_decoder) return false;
    if (!m_decoder->idle()) return true;
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const auto& w) { return m_keep.contains(w.first); });
}

bool CanvasPainter::uploaded(const std::string& path) const {
    auto it = m_pictures.find(path);
    return it != m_pictures.end() && it->second.texture;
}

std::size_t CanvasPainter::picturesDecoded() const {
    return m_decodedHere + (m_decoder ? m_decoder->decodes() : 0);
}

std::size_t CanvasPainter::distinctPicturesDecoded() const {
    if (!m_decoder) return m_decodedHerePaths.size();
    auto all = m_decoder->decodedPictures();
    all.insert(m_decodedHerePaths.begin(), m_decodedHerePaths.end());
    return all.size();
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
            entry.bytes = static_cast<std::size_t>(s->w) * s->h * 4;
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

std::uint64_t CanvasPainter::keepScore(const std::string& path, std::uint64_t lastUsed,
                                       std::size_t bytes) const {
    // A picture the size of a whole canvas is kept 10 s past its last frame ahead of one as
    // old; one a hundredth of that size, 1000 s: the cost of decoding again is about the same
    // whatever the size, and the room a small one takes is next to none. Each time it came
    // back on screen counts as much again (up to eight): the views the player keeps passing
    // through.
    constexpr double kFramesPerCanvas = 600;
    constexpr std::uint32_t kMostTimes = 8;
    const double canvas = canvasBytes(m_scale);
    auto it = m_shown.find(path);
    const std::uint32_t times =
        std::clamp<std::uint32_t>(it == m_shown.end() ? 1 : it->second.times, 1, kMostTimes);
    const double bonus =
        kFramesPerCanvas * times * canvas / static_cast<double>(std::max<std::size_t>(bytes, 1));
    return lastUsed + static_cast<std::uint64_t>(std::min(bonus, 1e12));
}

void CanvasPainter::evictPictures() {
    if (pictureBytes() <= m_budget) return;
    // Lowest score first (decoded ones waiting count as never drawn); never what the frame
    // draws or what the budget keeps for soon.
    std::vector<std::tuple<std::uint64_t, bool, const std::string*>> byAge;
    for (auto& [path, entry] : m_pictures)
        if (entry.texture && entry.lastUsed < m_frame && !m_keep.contains(path))
            byAge.emplace_back(keepScore(path, entry.lastUsed, entry.bytes), true, &path);
    for (auto& [path, d] : m_waiting)
        if (!m_keep.contains(path)) byAge.emplace_back(keepScore(path, 0, d.bytes()), false, &path);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [score, texture, path] : byAge) {
        if (pictureBytes() <= m_budget) break;
        if (pictureTrace())
            std::fprintf(stderr, "roomescape: picture let go over the budget: %s\n", path->c_str());
        if (texture) {
            auto it = m_pictures.find(*path);
            m_pictureBytes -= it->second.bytes;
            m_released += it->second.bytes;
            m_pictures.erase(it);
        } else {
            auto it = m_waiting.find(*path);
            m_waitingBytes -= it->second.bytes();
            m_released += it->second.bytes();
            m_waiting.erase(it);
        }
    }
}

void CanvasPainter::endFrame() {
    evictPictures();
    std::erase_if(m_texts, [&](const auto& e) {
        if (e.second.lastUsed + kKeepFrames >= m_frame) return false;
        m_released += e.second.bytes;
        return true;
    });
    std::erase_if(m_raw, [&](const auto& e) { return e.second.lastUsed + kKeepFrames < m_frame; });
    if (m_released >= kReturnAfterBytes && m_frame >= m_returnedAt + kReturnEveryFrames) {
#if defined(__GLIBC__)
        // After the frame is on screen: a fifth of a millisecond as a rule, 1 ms at most.
        malloc_trim(0);
#endif
        m_released = 0;
        m_returnedAt = m_frame;
    }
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
    // A lost target lost its pixels: the layer is composed again.
    m_layer.reset();
    m_layerHashes.clear();
}

}  // namespace engine::sdl
