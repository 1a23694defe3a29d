#pragma once
#include <cairo.h>

#include <string>

namespace pictures {

// Writes a cairo image as an indexed PNG of at most 256 colours chosen for it by libimagequant,
// without dithering: the drawings' soft gradients become runs that compress, where dithered
// noise would not. False when the image cannot be quantised or the file cannot be written.
bool savePalettePng(cairo_surface_t* image, const std::string& path);

}  // namespace pictures
