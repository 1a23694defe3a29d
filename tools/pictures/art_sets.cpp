#include "tools/pictures/art_sets.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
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
    std::size_t size = WebPEncodeBGRA(px, w, h, stride, quality, &out);
    if (size == 0) return false;
    std::ofstream file_out(file, std::ios::binary);
    file_out.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    WebPFree(out);
    return static_cast<bool>(file_out);
}

ArtSets::ArtSets(fs::path nodeModules) : m_root(std::move(nodeModules)) {}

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
    auto icons = m_icons.find("icons");
    return icons != m_icons.end() && icons->is_object() && icons->contains(name);
}

Surface ArtSets::icon(const std::string& name, int size) {
    if (!hasIcon(name)) return nullptr;
    const json& icon = m_icons["icons"][name];
    auto body = icon.find("body");
    if (body == icon.end() || !body->is_string()) return nullptr;
    int w = icon.value("width", m_icons.value("width", 16));
    int h = icon.value("height", m_icons.value("height", 16));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(w) + " " + std::to_string(h) + "\">" +
                      body->get<std::string>() + "</svg>";
    return rasteriseSvg(svg, size, size);
}

}  // namespace pictures
