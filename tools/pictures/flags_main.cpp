// Scales the country flag pictures down for the browser build: a phone fetches each flag over
// its connection, and the consent screen never shows one larger than a third of the screen's
// width. Only the flags named by a two-letter code (jp.png) are written; the package's other
// pictures (regional flags, earth) are not the game's.
//
// Usage: scale_flags SOURCE_DIR OUT_DIR WIDTH HEIGHT
#include <cairo.h>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: scale_flags SOURCE_DIR OUT_DIR WIDTH HEIGHT\n");
        return 2;
    }
    fs::path source = argv[1], out = argv[2];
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
    int count = 0;
    bool failed = false;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (!isFlagFile(entry.path())) continue;
        fs::path to = out / entry.path().filename();
        if (!scaleOne(entry.path(), to, width, height)) {
            failed = true;
            continue;
        }
        ++count;
        bytes += fs::file_size(to, ec);
    }
    std::printf("scale_flags: %d flags at %dx%d, %ju bytes, in %s\n", count, width, height, bytes,
                out.string().c_str());
    return failed ? 1 : 0;
}
