// A place's room as each style builds it, close up or wide, the close-ups' table, and the lamp
// light and corner shade over everything.
#include "tools/pictures/illustration.hpp"
#include "tools/pictures/illustration_parts.hpp"

#include "tools/common/map_json.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

using nlohmann::json;

namespace paint {

// Draws a hanging lamp centred on (cx, cy), back to front: cord, halo, shade, ribs. The cord
// starts at the picture's top edge and runs a little way into the shade, which is painted later
// and hides its end.
void lampPendant(cairo_t* cr, double cx, double cy, double size, Rgb light) {
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, cy - size * 0.4);
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.9);
    cairo_stroke(cr);
    glow(cr, cx, cy + size * 0.2, size * 5, light, 0.35);
    // A paper shade, round and lit from inside.
    oval(cr, cx - size * 0.55, cy - size * 0.45, size * 1.1, size * 0.95);
    // The gradient reaches 0.6 of size, just past the shade's half width of 0.55, so the colour is
    // still changing at the rim.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx, cy, size * 0.05, cx, cy + size * 0.05, size * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.98, 0.88);
    cairo_pattern_add_color_stop_rgb(g, 1, light.r * 0.9, light.g * 0.75, light.b * 0.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    for (int i = 1; i < 4; ++i) {
        double yy = cy - size * 0.45 + size * 0.95 * i / 4;
        // Half the shade's width at height yy, from the ellipse equation, so each rib ends on the
        // outline. For size 46 the middle rib gets 25.3, and the outer two, halfway to the top and
        // bottom, get 25.3 * sqrt(0.75), about 21.9. Leaving out i = 0 and 4 avoids ribs of no
        // length.
        double hw =
            size * 0.55 *
            std::sqrt(1 - std::pow((yy - (cy - size * 0.45 + size * 0.475)) / (size * 0.475), 2));
        cairo_move_to(cr, cx - hw, yy);
        cairo_line_to(cr, cx + hw, yy);
    }
    cairo_set_source_rgba(cr, 0.6, 0.4, 0.2, 0.35);
    cairo_stroke(cr);
}

// Draws a bare bulb in layers: cord, cone, halo, then the opaque glass, which has to come last to
// stay bright.
void bulb(cairo_t* cr, double cx, double cy, double size, Rgb light) {
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, cy - size);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.05, 0.9);
    cairo_stroke(cr);
    // The cone of light below the bulb.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy, 0, cy + size * 30);
    // The cone fades to nothing at exactly the depth where its polygon ends, so no lower edge
    // shows. For size 9 it is 270 deep and widens from 18 to 288.
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0);
    poly(cr, {{cx - size, cy},
              {cx + size, cy},
              {cx + size * 16, cy + size * 30},
              {cx - size * 16, cy + size * 30}});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    glow(cr, cx, cy, size * 7, light, 0.5);
    cairo_arc(cr, cx, cy, size * 0.7, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 0.97, 0.85);
    cairo_fill(cr);
}

}  // namespace paint

using namespace paint;

namespace {

// Close up, the wall fills the view.
void closeWall(cairo_t* cr, const std::string& s, double W, double H, Rgb wall, Rgb accent,
               Dice& dice) {
    // Any style not named here falls through to the last branch, plaster between two posts;
    // wideRoom and light have a default of their own too.
    if (s == "tiles")
        wallTiles(cr, 0, 0, W, H, wall, 60, dice);
    else if (s == "garden") {
        // The sky reaches 0.45 of the height but the fence starts at 0.35, and the overlap leaves
        // sky behind the fence's upper part.
        nightSky(cr, 0, 0, W, H * 0.45, dice, false);
        bambooFence(cr, 0, H * 0.35, W, H * 0.65, dice);
    } else if (s == "concrete")
        concrete(cr, 0, 0, W, H, wall, dice);
    else if (s == "shoji")
        shoji(cr, 0, 0, W, H);
    else if (s == "panels") {
        plaster(cr, 0, 0, W, H * 0.55, wall, dice);
        woodPanels(cr, 0, H * 0.55, W, H * 0.45, accent, dice);
    } else {
        plaster(cr, 0, 0, W, H, wall, dice);
        for (double px : {W * 0.04, W * 0.9}) {
            // The posts mirror each other: in a view 1000 wide they cover 40 to 100 and 900 to
            // 960.
            cairo_rectangle(cr, px, 0, W * 0.06, H);
            fillVertical(cr, 0, H, shade(accent, 0.1), shade(accent, -0.2));
            // fillVertical leaves its path in place (paintedButton strokes a rim with it), so the
            // rectangle must be dropped before anything else adds to the path.
            cairo_new_path(cr);
            woodGrain(cr, px, 0, W * 0.06, H, accent, dice, true);
        }
    }
}

// A wide view: the back wall, the side walls, the ceiling and the floor in perspective.
void wideRoom(cairo_t* cr, const std::string& s, const Room& r, Rgb wall, Rgb floor, Rgb accent,
              Dice& dice) {
    // The garden is outdoors, so it returns before any side walls, ceiling or skirting are drawn.
    // With r.F at 1000 the sky ends at 600 and the fence runs from 450 to 1002; the two extra
    // pixels overlap the ground, which is painted afterwards.
    if (s == "garden") {
        nightSky(cr, 0, 0, r.W, r.F * 0.6, dice, true);
        bambooFence(cr, 0, r.F * 0.45, r.W, r.F * 0.55 + 2, dice);
        gravel(cr, r, floor, dice);
        return;
    }
    if (s == "tiles") {
        wallTiles(cr, r.L, r.T, r.R - r.L, r.F - r.T, wall, 45, dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, shade(wall, -0.1), false);
        floorTiles(cr, r, floor, 16);
    } else if (s == "concrete") {
        concrete(cr, r.L, r.T, r.R - r.L, r.F - r.T, wall, dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, shade(wall, -0.2), false);
        // Pipes along the top of the back wall.
        for (int i = 0; i < 2; ++i) {
            // The pipes are 22 high and 34 apart, which leaves 12 of wall between them. Each has
            // its own gradient from light to dark, so each looks round.
            double py = r.T + 20 + i * 34;
            cairo_rectangle(cr, r.L, py, r.R - r.L, 22);
            fillVertical(cr, py, py + 22, Rgb{0.55, 0.5, 0.45}, Rgb{0.25, 0.22, 0.2});
            cairo_new_path(cr);
        }
        floorTiles(cr, r, floor, 6);
    } else if (s == "shoji") {
        // Paper screens take the upper 78 per cent of the wall and plaster the other 22; the two
        // shares must add up to 1 or a strip stays unpainted.
        shoji(cr, r.L, r.T, r.R - r.L, (r.F - r.T) * 0.78);
        plaster(cr, r.L, r.T + (r.F - r.T) * 0.78, r.R - r.L, (r.F - r.T) * 0.22, wall, dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, Rgb{0.6, 0.45, 0.3}, true);
        tatami(cr, r, floor);
        skirting(cr, r, accent);
    } else if (s == "panels") {
        // Plaster ends and panelling begins at this one height, so they always meet. With r.T at
        // 200 and r.F at 1200 it is 720.
        double split = r.T + (r.F - r.T) * 0.52;
        plaster(cr, r.L, r.T, r.R - r.L, split - r.T, wall, dice);
        woodPanels(cr, r.L, split, r.R - r.L, r.F - split, shade(accent, 0.35), dice);
        sideWalls(cr, r, wall);
        ceiling(cr, r, Rgb{0.55, 0.4, 0.26}, true);
        floorPlanks(cr, r, floor, dice, 9);
    } else {
        plaster(cr, r.L, r.T, r.R - r.L, r.F - r.T, wall, dice);
        // Dark wooden posts and a beam frame the plaster.
        for (double px : {r.L + 4.0, r.R - 34.0, r.vx - 15}) {
            // Each post is 30 wide, which the offsets in the list count on: the outer two stand 4
            // in from the wall's ends and the third is centred on r.vx. Change the width and the
            // offsets together.
            cairo_rectangle(cr, px, r.T, 30, r.F - r.T);
            fillVertical(cr, r.T, r.F, shade(accent, 0.1), shade(accent, -0.25));
            cairo_new_path(cr);
            woodGrain(cr, px, r.T, 30, r.F - r.T, accent, dice, true);
        }
        // The beam comes after the posts so that it crosses over their tops.
        cairo_rectangle(cr, r.L, r.T, r.R - r.L, 26);
        fillVertical(cr, r.T, r.T + 26, shade(accent, 0.1), shade(accent, -0.3));
        cairo_new_path(cr);
        sideWalls(cr, r, wall);
        ceiling(cr, r, Rgb{0.5, 0.38, 0.26}, true);
        floorPlanks(cr, r, floor, dice, 10);
    }
    // Tiles run down to the floor without a skirting; the garden has already returned.
    if (s != "tiles") skirting(cr, r, accent);
}

}  // namespace

// Paints the background for the rest of the picture. One Dice goes by reference through all the
// painters, so an extra draw early on changes the random detail of everything after it.
void Illustrator::room(Canvas& canvas, const std::string& placeName, const json& place, bool wide,
                       int seed) const {
    cairo_t* cr = canvas.cr();
    // A negative seed is allowed: the cast wraps it, so -1 becomes 4294967295.
    Dice dice(static_cast<std::uint32_t>(seed));
    Rgb wall = m_palette.get(member(place, "wall"), Rgb{0.9, 0.88, 0.82});
    Rgb floor = m_palette.get(member(place, "floor"), Rgb{0.55, 0.45, 0.35});
    Rgb accent = m_palette.get(member(place, "accent"), Rgb{0.4, 0.3, 0.2});
    const std::string s = style(placeName);
    double W = canvas.width(), H = canvas.height();
    Room r = roomOf(canvas);
    // The floor colour and the perspective serve only the wide view; a close-up is all wall.
    if (!wide) {
        closeWall(cr, s, W, H, wall, accent, dice);
        return;
    }
    wideRoom(cr, s, r, wall, floor, accent, dice);
}

// Paints the same table for every place: colours and seed are fixed here, and only the canvas size
// varies.
void Illustrator::table(Canvas& canvas) const {
    cairo_t* cr = canvas.cr();
    double W = canvas.width(), H = canvas.height();
    Dice dice(7);
    Rgb wood{0.42, 0.27, 0.16};
    cairo_rectangle(cr, 0, 0, W, H);
    fillVertical(cr, 0, H, shade(wood, -0.2), shade(wood, 0.05));
    cairo_new_path(cr);
    double plank = H / 5;
    for (int i = 0; i < 5; ++i) {
        woodGrain(cr, 0, i * plank, W, plank, wood, dice, false);
        // The dark seam on each plank's top edge is drawn after that plank's grain, so the grain
        // can't cover it.
        cairo_rectangle(cr, 0, i * plank, W, 2.5);
        source(cr, shade(wood, -0.5), 0.8);
        cairo_fill(cr);
    }
    // A cloth laid on the table, lit from above.
    rounded(cr, W * 0.05, H * 0.09, W * 0.9, H * 0.86, 24);
    // This is the cloth's shadow, the same shape shifted by a hundredth of the picture right and
    // down. On a 1000 by 1000 canvas a strip 10 wide shows along the cloth's right and lower
    // edges.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    rounded(cr, W * 0.04, H * 0.08, W * 0.9, H * 0.86, 24);
    fillVertical(cr, H * 0.08, H * 0.94, Rgb{0.95, 0.92, 0.84}, Rgb{0.85, 0.8, 0.7});
    cairo_new_path(cr);
}

// Tints whatever is already on the canvas, so it has to run after the room and its objects are
// painted. Lamps belong to wide views; a close-up gets only the corner shade.
void Illustrator::light(Canvas& canvas, const std::string& placeName, bool wide) const {
    cairo_t* cr = canvas.cr();
    double W = canvas.width(), H = canvas.height();
    const std::string s = style(placeName);
    Rgb warm{1, 0.8, 0.5};
    if (wide) {
        Room r = roomOf(canvas);
        if (s == "concrete")
            bulb(cr, W * 0.5, r.T + 40, 9, Rgb{1, 0.75, 0.4});
        else if (s == "garden") {
            glow(cr, W * 0.5, H * 0.3, W * 0.6, Rgb{0.6, 0.7, 1}, 0.08);
        } else if (s == "tiles") {
            // Each lamp's glow goes down before its opaque oval, which would otherwise be tinted.
            for (double lx : {W * 0.25, W * 0.75}) {
                glow(cr, lx, r.T + 10, W * 0.35, Rgb{1, 0.95, 0.8}, 0.35);
                oval(cr, lx - 40, r.T - 14, 80, 24);
                source(cr, Rgb{1, 0.98, 0.9});
                cairo_fill(cr);
            }
            // Steam hangs in the warm air.
            Dice dice(3);
            // Ten faint puffs build up where they overlap. Their seed is fixed, so they don't
            // depend on the room's seed.
            for (int i = 0; i < 10; ++i)
                glow(cr, dice.next() * W, H * dice.between(0.05, 0.5), W * 0.25, Rgb{1, 1, 1}, 0.1);
        } else {
            lampPendant(cr, W * 0.5, r.T + 55, 46, warm);
        }
    }
    // The corners fall into shadow, drawing the eye to the middle.
    double cx = W / 2, cy = H * 0.45;
    cairo_pattern_t* v =
        cairo_pattern_create_radial(cx, cy, std::min(W, H) * 0.35, cx, cy, std::hypot(W, H) * 0.62);
    // Concrete and garden places get the deeper shade.
    double dark = s == "concrete" || s == "garden" ? 0.55 : 0.38;
    // Within 0.35 of the shorter side nothing is darkened. On a 1000 by 1000 canvas the shade
    // starts 350 from the centre and would be full at 877; the lower corners lie 743 away, so they
    // get about 0.28 of the 0.38.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.02, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.02, dark);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

}  // namespace pictures
