#pragma once
// The two emoji art sets the bathhouse's objects are drawn from: the 3D renders (256-pixel WebP
// files named by code point) and the flat SVG set (one JSON file of icon bodies, any size).
#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace pictures {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Decodes a WebP file into a premultiplied cairo image; null when it cannot be read or decoded.
Surface decodeWebp(const std::filesystem::path& file);
// Rasterises SVG text at width x height pixels; null when librsvg cannot read it.
Surface rasteriseSvg(const std::string& svg, int width, int height);
// Writes a cairo image as lossy WebP at quality 0..100; false when it cannot be written.
bool encodeWebp(cairo_surface_t* image, const std::filesystem::path& file, float quality);
// A copy of an image recast in one metal, "gold" or "silver", by the brightness of each pixel,
// its highlights kept; or "unlit": a lamp switched off, its rays (the parts that do not touch the
// lamp's body) gone and its yellow glass dark. Null for any other name.
Surface recast(cairo_surface_t* image, const std::string& metal);
// The same recasting in any colour (0..1 each), as gold is; evenColours lifts coloured parts to
// the brightness of the pale ones.
Surface recastIn(cairo_surface_t* image, double red, double green, double blue,
                 bool evenColours = false);

class ArtSets final {
  public:
    // nodeModules holds @lobehub/fluent-emoji-3d and @iconify-json/fluent-emoji; an empty path
    // gives sets with nothing in them (every look-up fails).
    explicit ArtSets(std::filesystem::path nodeModules);

    // The 3D render of a code point ("1f6c1"), decoded once; null when the set has none.
    cairo_surface_t* render(const std::string& codePoint);
    // The SVG icon of that name ("bathtub") at size x size pixels; null when there is none.
    Surface icon(const std::string& name, int size);
    bool hasIcon(const std::string& name);

  private:
    void loadIcons();
    std::filesystem::path m_root;
    std::map<std::string, Surface> m_renders;
    bool m_iconsLoaded = false;
    nlohmann::json m_icons;
};

}  // namespace pictures
