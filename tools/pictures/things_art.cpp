/*
 * Turns a kind's name into a picture by offering it to several families of drawers, and holds the
 * shading helpers they share. A drawer lays a path, roundShade fills it and leaves it current, and
 * outline then strokes and clears it. The list of kinds is kept by hand apart from the drawers, so
 * a new kind needs both.
 */
#include "tools/pictures/things_art.hpp"
#include "tools/pictures/things_parts.hpp"

#include <algorithm>
#include <cmath>

namespace pictures::paint {

namespace things {

// The gradient spans the given rect, not the path, so a caller can shade a part as a slice of a
// larger body.
void roundShade(cairo_t* cr, double x, double y, double w, double h, Rgb c, bool across) {
    cairo_pattern_t* g = across ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                : cairo_pattern_create_linear(0, y, 0, y + h);
    Rgb dark = shade(c, -0.5), light = shade(c, 0.45), edge = shade(c, -0.62);
    cairo_pattern_add_color_stop_rgb(g, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(g, 0.28, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void outline(cairo_t* cr, Rgb c, double width, double alpha) {
    source(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void tableShadow(cairo_t* cr, double x, double y, double w, double h) {
    // With h = 100 the shadow is 12 high; under h = 50 the floor of 6 takes over.
    floorShadow(cr, x + w * 0.04, y + h * 1.02, w * 0.92, std::max(6.0, h * 0.12));
}

}  // namespace things

const std::vector<std::string>& thingKinds() {
    static const std::vector<std::string> kinds = {
        "stool",       "stoolbucket",   "toolbox",     "keyboard", "firewood", "umbrellastand",
        "photo-basin", "photo-founder", "gardenbelow", "lever",    "tag",      "hangingsign",
        "battery",     "scissors",      "blade",       "fuse",     "bottle",   "carton",
        "cartonopen",  "flashlight",    "lens",        "hotplate", "fusecap",  "glasstube",
        "key",         "bucket",        "television",  "teacup",   "kettle",   "wickerbasket",
        "deskbell"};
    return kinds;
}

bool drawThing(Canvas& c, const std::string& kind, double x, double y, double w, double h, Rgb fill,
               Dice& dice) {
    using namespace things;
    // The first drawer to return true ends the chain, so a drawer must paint nothing before
    // returning false.
    return drawRoomThing(c, kind, x, y, w, h, fill, dice) || drawPhoto(c, kind, x, y, w, h, dice) ||
           drawLobbyThing(c, kind, x, y, w, h, fill, dice) || drawItem(c, kind, x, y, w, h, fill) ||
           drawSupply(c, kind, x, y, w, h, fill, dice);
}

}  // namespace pictures::paint
