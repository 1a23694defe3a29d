// Makes the country flag pictures of the browser build at the size a phone with three device
// pixels to a CSS pixel draws them, so they are sharp there: from the flags' drawings (SVG_DIR,
// Debian's iso-flags-svg) where one is given, else scaled from the PNG of SOURCE_DIR. Only the
// flags named by a two-letter code (jp.png) are written; the package's other pictures
// (regional flags, earth) are not the game's.
//
// Usage: scale_flags SOURCE_DIR OUT_DIR WIDTH HEIGHT [SVG_DIR]
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

bool isFlagFile(const fs::path& file) {
    std::string name = file.filename().string();
    return name.size() == 6 && name.ends_with(".png") &&
           std::islower(static_cast<unsigned char>(name[0])) &&
           std::islower(static_cast<unsigned char>(name[1]));
}

// The picture fitted into width x height, its proportions kept and centred on transparency.
bool scaleOne(const fs::path& from, const fs::path& to, int width, int height) {
    Surface source(cairo_image_surface_create_from_png(from.string().c_str()));
    if (cairo_surface_status(source.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "scale_flags: %s is not a readable PNG\n", from.string().c_str());
        return false;
    }
    int sw = cairo_image_surface_get_width(source.get());
    int sh = cairo_image_surface_get_height(source.get());
    if (sw <= 0 || sh <= 0) return false;
    double scale = std::min(static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(out.get());
    cairo_translate(cr, (width - sw * scale) / 2, (height - sh * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(out.get(), to.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "scale_flags: cannot write %s\n", to.string().c_str());
        return false;
    }
    return true;
}

// The drawing rendered into width x height, its proportions kept and centred on transparency.
bool drawOne(const fs::path& from, const fs::path& to, int width, int height) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(from.string().c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "scale_flags: %s: %s\n", from.string().c_str(),
                     error ? error->message : "not a readable SVG");
        if (error) g_error_free(error);
        return false;
    }
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(out.get());
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        std::fprintf(stderr, "scale_flags: %s: %s\n", from.string().c_str(),
                     error ? error->message : "cannot be drawn");
        if (error) g_error_free(error);
        return false;
    }
    if (cairo_surface_write_to_png(out.get(), to.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "scale_flags: cannot write %s\n", to.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: scale_flags SOURCE_DIR OUT_DIR WIDTH HEIGHT [SVG_DIR]\n");
        return 2;
    }
    fs::path source = argv[1], out = argv[2];
    const fs::path drawings = argc == 6 ? fs::path(argv[5]) : fs::path();
    int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        std::fprintf(stderr, "scale_flags: WIDTH and HEIGHT must be 1 to 4096 pixels\n");
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        std::fprintf(stderr, "scale_flags: no folder %s\n", source.string().c_str());
        return 1;
    }
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "scale_flags: cannot make %s: %s\n", out.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    int count = 0, fromDrawings = 0;
    bool failed = false;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (!isFlagFile(entry.path())) continue;
        fs::path to = out / entry.path().filename();
        fs::path drawing =
            drawings.empty() ? fs::path() : drawings / entry.path().stem().concat(".svg");
        const bool drawn = !drawing.empty() && fs::is_regular_file(drawing, ec);
        if (!(drawn ? drawOne(drawing, to, width, height)
                    : scaleOne(entry.path(), to, width, height))) {
            failed = true;
            continue;
        }
        ++count;
        if (drawn) ++fromDrawings;
        bytes += fs::file_size(to, ec);
    }
    std::printf("scale_flags: %d flags at %dx%d (%d from drawings), %ju bytes, in %s\n", count,
                width, height, fromDrawings, bytes, out.string().c_str());
    return failed ? 1 : 0;
}
