/*
 * Loads emoji artwork as premultiplied ARGB32 cairo images, repaints such images in other colours
 * and writes images out as WebP. ArtSets finds the artwork: render decodes a WebP file by code
 * point and keeps the result, while icon takes an SVG fragment from a JSON index read on first use
 * and draws a fresh image. The recolouring functions read raw pixels, so they flush the source
 * first, then paint into a new surface through forEachPixel and leave the source as it was.
 */
#include "tools/pictures/art_sets.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <librsvg/rsvg.h>
#include <webp/decode.h>
#include <webp/encode.h>

namespace pictures {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string readAll(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream text;
    if (ok) text << in.rdbuf();
    return text.str();
}

}  // namespace

Surface decodeWebp(const fs::path& file) {
    bool ok = false;
    std::string data = readAll(file, ok);
    if (!ok) return nullptr;
    int w = 0, h = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (!WebPGetInfo(bytes, data.size(), &w, &h) || w <= 0 || h <= 0) return nullptr;
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(out.get());
    unsigned char* px = cairo_image_surface_get_data(out.get());
    int stride = cairo_image_surface_get_stride(out.get());
    // Cairo's ARGB32 is B, G, R, A in memory on a little-endian machine, premultiplied.
    if (!WebPDecodeBGRAInto(bytes, data.size(), px, static_cast<std::size_t>(stride) * h, stride))
        return nullptr;
    // The decoder writes straight colours, but cairo expects them multiplied by alpha. Adding 127
    // rounds to nearest: 255 at alpha 128 gives 32767 / 255 = 128, and alpha 0 clears the colour.
    for (int y = 0; y < h; ++y) {
        unsigned char* row = px + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            unsigned a = row[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = static_cast<unsigned char>((row[x * 4 + c] * a + 127) / 255);
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

Surface rasteriseSvg(const std::string& svg, int width, int height) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(out.get());
    // The document is scaled to fit this viewport, so a 32 x 32 viewBox drawn at 64 x 64 doubles
    // in size.
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (error) g_error_free(error);
    if (!drawn) return nullptr;
    cairo_surface_flush(out.get());
    return out;
}

bool encodeWebp(cairo_surface_t* image, const fs::path& file, float quality) {
    cairo_surface_flush(image);
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* px = cairo_image_surface_get_data(image);
    // The sheet is opaque, so premultiplied and straight colours are the same.
    std::uint8_t* out = nullptr;
    // The encoder allocates out itself, so the buffer has to go back through WebPFree; a size of 0
    // means nothing was encoded.
    std::size_t size = WebPEncodeBGRA(px, w, h, stride, quality, &out);
    if (size == 0) return false;
    std::ofstream file_out(file, std::ios::binary);
    file_out.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    WebPFree(out);
    return static_cast<bool>(file_out);
}

ArtSets::ArtSets(fs::path nodeModules) : m_root(std::move(nodeModules)) {}

// The pointer belongs to m_renders: the caller must not destroy it, and it lives as long as this
// ArtSets because nothing erases entries. A failed decode is stored as null too, so a missing file
// is tried once.
cairo_surface_t* ArtSets::render(const std::string& codePoint) {
    auto it = m_renders.find(codePoint);
    if (it != m_renders.end()) return it->second.get();
    Surface s;
    if (!m_root.empty())
        s = decodeWebp(m_root / "@lobehub" / "fluent-emoji-3d" / "assets" / (codePoint + ".webp"));
    return m_renders.emplace(codePoint, std::move(s)).first->second.get();
}

void ArtSets::loadIcons() {
    if (m_iconsLoaded) return;
    // Set before the attempt, so a missing or broken file is not read again on each look-up.
    m_iconsLoaded = true;
    if (m_root.empty()) return;
    bool ok = false;
    std::string text = readAll(m_root / "@iconify-json" / "fluent-emoji" / "icons.json", ok);
    if (!ok) return;
    m_icons = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (m_icons.is_discarded() || !m_icons.is_object()) m_icons = json::object();
}

bool ArtSets::hasIcon(const std::string& name) {
    loadIcons();
    // When nothing was loaded m_icons is JSON null, and find on that returns end() instead of
    // throwing.
    auto icons = m_icons.find("icons");
    return icons != m_icons.end() && icons->is_object() && icons->contains(name);
}

Surface ArtSets::icon(const std::string& name, int size) {
    // This also loads the index and proves that both keys exist, so the operator[] look-ups below
    // cannot insert empty entries.
    if (!hasIcon(name)) return nullptr;
    const json& icon = m_icons["icons"][name];
    auto body = icon.find("body");
    if (body == icon.end() || !body->is_string()) return nullptr;
    // The size comes from the icon, then the set's default, then 16. It only shapes the viewBox: a
    // 32 x 16 icon at size 64 fills 64 x 32 of the square image.
    int w = icon.value("width", m_icons.value("width", 16));
    int h = icon.value("height", m_icons.value("height", 16));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(w) + " " + std::to_string(h) + "\">" +
                      body->get<std::string>() + "</svg>";
    return rasteriseSvg(svg, size, size);
}

namespace {

// A pixel of a premultiplied ARGB32 image with its colour unpremultiplied, 0..1 each.
struct Colour {
    double r, g, b;
};
// a must not be 0, so callers return early for transparent pixels. For p = 0x80402010 and a = 128
// the red is 64 / 128 = 0.5.
Colour unpremultiplied(std::uint32_t p, std::uint32_t a) {
    return {((p >> 16) & 255) / double(a), ((p >> 8) & 255) / double(a), (p & 255) / double(a)};
}
std::uint32_t premultiplied(Colour c, std::uint32_t a) {
    auto channel = [a](double v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * a + 0.5);
    };
    return (a << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// A new ARGB32 image the size of `image`, each pixel paint(x, y, p) of the image's pixel p there
// (premultiplied 0xAARRGGBB). The image must be ARGB32 and flushed.
template <typename Paint>
Surface forEachPixel(cairo_surface_t* image, Paint paint) {
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_surface_flush(out.get());
    const unsigned char* from = cairo_image_surface_get_data(image);
    unsigned char* to = cairo_image_surface_get_data(out.get());
    int fromStride = cairo_image_surface_get_stride(image);
    int toStride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < h; ++y) {
        auto* src = reinterpret_cast<const std::uint32_t*>(from + y * fromStride);
        auto* dst = reinterpret_cast<std::uint32_t*>(to + y * toStride);
        for (int x = 0; x < w; ++x)
            dst[x] = paint(x, y, src[x]);
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

// The lamp switched off: only the largest connected body stays, and its yellow glass turns dark.
Surface unlit(cairo_surface_t* image) {
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const unsigned char* from = cairo_image_surface_get_data(image);
    int fromStride = cairo_image_surface_get_stride(image);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(from + y * fromStride)[x];
    };
    // Label the solid parts; the biggest is the lamp, the rest its rays.
    std::vector<int> part(static_cast<std::size_t>(w) * h, -1);
    std::vector<int> sizes;
    std::vector<int> todo;
    for (int i = 0; i < w * h; ++i) {
        // Pixels with alpha under 24 of 255 stay at -1, so a faint glow cannot join a ray to the
        // body.
        if (part[i] >= 0 || (at(i % w, i / w) >> 24) < 24) continue;
        int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        todo.assign(1, i);
        // Marked when pushed, not when popped, so a pixel enters the stack once and sizes counts
        // it once.
        part[i] = id;
        while (!todo.empty()) {
            int j = todo.back();
            todo.pop_back();
            ++sizes[id];
            int x = j % w, y = j / w;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                int n = ny[k] * w + nx[k];
                if (part[n] < 0 && (at(nx[k], ny[k]) >> 24) >= 24) part[n] = id, todo.push_back(n);
            }
        }
    }
    // On a tie the part met first in the row-by-row scan wins. With no solid pixel at all body is
    // 0, but no pixel carries that label, so the result is fully transparent.
    int body = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    return forEachPixel(image, [&](int x, int y, std::uint32_t p) -> std::uint32_t {
        std::uint32_t a = p >> 24;
        int id = part[static_cast<std::size_t>(y) * w + x];
        // Faint edge pixels belong to whatever solid part lies next to them.
        if (id < 0) {
            // Distance 1 is tried in all four directions before distance 2, so the nearest solid
            // part along the row or column wins. Pixels that find none keep -1 and are erased
            // below.
            for (int d = 1; d <= 2 && id < 0; ++d)
                for (auto [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
                    int qx = x + dx, qy = y + dy;
                    if (qx >= 0 && qy >= 0 && qx < w && qy < h &&
                        part[static_cast<std::size_t>(qy) * w + qx] >= 0) {
                        id = part[static_cast<std::size_t>(qy) * w + qx];
                        break;
                    }
                }
        }
        if (a == 0 || id != body) return 0;
        Colour c = unpremultiplied(p, a);
        // Yellow means strong red and green with little blue. Glass of (1, 0.8, 0.2) passes, has l
        // = 0.794 and becomes about (0.22, 0.24, 0.29); white fails on its blue.
        if (c.r > 0.7 && c.g > 0.45 && c.b < 0.45 && c.r - c.b > 0.4) {
            double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            c = {0.18 * l + 0.08, 0.2 * l + 0.08, 0.24 * l + 0.1};
        }
        return premultiplied(c, a);
    });
}

}  // namespace

Surface recast(cairo_surface_t* image, const std::string& metal) {
    // A null or non-ARGB32 image falls through to the null at the end; for the two metals recastIn
    // makes the same check.
    if (metal == "unlit" && image && cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_flush(image);
        return unlit(image);
    }
    // All gold: the render's coloured parts (a mallard's green head and brown breast) come out
    // as bright as its pale ones, where only its shading and dark details stay dark.
    if (metal == "gold") return recastIn(image, 1.0, 0.76, 0.18, true);
    if (metal == "silver") return recastIn(image, 0.8, 0.83, 0.88);
    return nullptr;
}

Surface recastIn(cairo_surface_t* image, double red, double green, double blue, bool evenColours) {
    const double tone[3] = {red, green, blue};
    if (!image || cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) return nullptr;
    cairo_surface_flush(image);
    return forEachPixel(image, [&](int, int, std::uint32_t p) -> std::uint32_t {
        std::uint32_t a = p >> 24;
        if (a == 0) return 0;
        // Brightness of the unpremultiplied colour, lifted a little so dark feathers still read
        // as metal, and the brightest parts turning towards white as a shine.
        Colour c = unpremultiplied(p, a);
        double l = std::clamp(0.3 * c.r + 0.59 * c.g + 0.11 * c.b, 0.0, 1.0);
        if (evenColours) {
            // Chroma of 0.25 or more counts in full and moves l 80% of the way to 1, while greys
            // stay put. Green (0.1, 0.5, 0.1) has l = 0.336 and chroma 0.4, so l becomes 0.867.
            double chroma = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            l += (1 - l) * std::min(1.0, chroma * 4) * 0.8;
        }
        // Maps 0..1 to 0.25..1.1, so black turns into a dark tone of the metal.
        l = 0.25 + 0.85 * l;
        // The shine starts at l = 0.95 and reaches 0.5 at 1.1. In gold, a white pixel's blue is
        // 0.18 * 1.1 = 0.198, then 0.198 * 0.5 + 0.5 = 0.599.
        double shine = std::min(0.5, std::max(0.0, l - 0.95) / 0.3);
        auto toned = [&](int i) { return std::min(1.0, tone[i] * l) * (1 - shine) + shine; };
        return premultiplied({toned(0), toned(1), toned(2)}, a);
    });
}

}  // namespace pictures
