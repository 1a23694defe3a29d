/*
 * Turns a cairo picture into an indexed PNG in three steps: pixels become straight RGBA,
 * libimagequant picks a palette and maps each pixel to an index, and libpng writes both out. The
 * deleters let unique_ptr release the library handles and the file on each return path. A call
 * keeps its state in locals, and Writer in main.cpp runs several calls at once, one per picture.
 */
#include "tools/pictures/palette_png.hpp"

#include <cstdio>
#include <memory>
#include <vector>

#include <libimagequant.h>
#include <png.h>

namespace pictures {

namespace {

struct AttrFree {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
};
struct ImageFree {
    void operator()(liq_image* i) const { liq_image_destroy(i); }
};
struct ResultFree {
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool savePalettePng(cairo_surface_t* image, const std::string& path) {
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* px = cairo_image_surface_get_data(image);
    if (!px || w <= 0 || h <= 0) return false;
    // Formats other than ARGB32 count as fully opaque. The loop still steps four bytes a pixel, so
    // the image must have a 32-bit format.
    const bool opaque = cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32;
    // Cairo keeps B, G, R, A premultiplied; the quantiser takes straight R, G, B, A.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = px + static_cast<std::ptrdiff_t>(y) * stride;
        unsigned char* out = rgba.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            unsigned a = opaque ? 255 : row[x * 4 + 3];
            // Divides the alpha back out, rounded to nearest: v = 64 at a = 128 gives (16320 + 64)
            // / 128 = 128. Alpha 0 gives 0 rather than dividing by zero.
            auto straight = [&](unsigned v) {
                return static_cast<unsigned char>(a == 0 ? 0
                                                         : std::min(255u, (v * 255 + a / 2) / a));
            };
            out[x * 4 + 0] = straight(row[x * 4 + 2]);
            out[x * 4 + 1] = straight(row[x * 4 + 1]);
            out[x * 4 + 2] = straight(row[x * 4 + 0]);
            out[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }
    std::unique_ptr<liq_attr, AttrFree> attr(liq_attr_create());
    if (!attr) return false;
    liq_set_max_colors(attr.get(), 256);
    liq_set_speed(attr.get(), 4);
    // The image refers to rgba without copying it, so the buffer must stay alive and unchanged
    // until the remapping is done.
    std::unique_ptr<liq_image, ImageFree> img(
        liq_image_create_rgba(attr.get(), rgba.data(), w, h, 0));
    liq_result* raw = nullptr;
    if (!img || liq_image_quantize(img.get(), attr.get(), &raw) != LIQ_OK) return false;
    std::unique_ptr<liq_result, ResultFree> result(raw);
    liq_set_dithering_level(result.get(), 0.0f);
    std::vector<unsigned char> indexed(static_cast<std::size_t>(w) * h);
    if (liq_write_remapped_image(result.get(), img.get(), indexed.data(), indexed.size()) != LIQ_OK)
        return false;
    // Fetched after the remapping, which may still adjust the colours. The palette belongs to
    // result.
    const liq_palette* pal = liq_get_palette(result.get());

    // Opened only now, because "wb" empties an existing file and a failed quantisation should
    // leave it alone.
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = indexed.data() + static_cast<std::size_t>(y) * w;
    // With no error handler given, libpng reports failure by jumping back here, so this must
    // precede the writing calls.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours(pal->count);
    std::vector<png_byte> alphas(pal->count);
    bool anyAlpha = false;
    for (unsigned i = 0; i < pal->count; ++i) {
        colours[i] = {pal->entries[i].r, pal->entries[i].g, pal->entries[i].b};
        alphas[i] = pal->entries[i].a;
        anyAlpha = anyAlpha || alphas[i] != 255;
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    // Alphas follow the palette's order; a fully opaque picture goes without this chunk.
    if (anyAlpha) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace pictures
