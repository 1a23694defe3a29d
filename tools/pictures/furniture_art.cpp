/*
 * Paints the big furniture as stacks of simple parts, laid from back to front on one cairo
 * context, so later parts hide the joints of earlier ones. drawObject is the way in from the props
 * of a view: it matches the kind by name and hands the rectangle, colour and Dice to one painter.
 * The furniture painters first cast a ground shadow, then size their parts as fractions of the
 * rectangle, with least sizes in places so that thin details survive in small pictures. Panels and
 * lattices are shared helpers that add no shadow of their own.
 */
#include "tools/pictures/illustration_parts.hpp"
#include "tools/pictures/things_art.hpp"

#include <algorithm>
#include <cmath>

namespace pictures::paint {

// Drawn objects: the big furniture of the bathhouse that the art sets have nothing for, each
// built of shaded parts in the same light as everything else.
void panelInset(Canvas& c, double x, double y, double w, double h, Rgb wood, Dice& dice) {
    // The panel takes the wood's own colour a little darkened, with a much darker edge, so it
    // reads as set into the face it is laid on. It must be painted after that face.
    shadedShape(c, x, y, w, h, 3, false, shade(wood, -0.08), Material::Wood, dice,
                shade(wood, -0.5), 1.2, false);
    cairo_t* cr = c.cr();
    // A faint white strip, 3 in from the sides and top, stands for light caught along the panel's
    // upper edge.
    cairo_rectangle(cr, x + 3, y + 3, w - 6, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
}

// Bars start one cell in and stop short of the far edge, so none doubles the pane's border. The
// rows are 1.3 cells apart, which makes upright openings. The cell must be above zero whenever the
// area is wider than 1, or the loops would not advance. A pane 90 wide with a cell of 30 gets
// upright bars at 30 and 60; the one at 90 fails the test against 89.
void latticeLines(cairo_t* cr, double x, double y, double w, double h, double cell, Rgb wood) {
    cairo_set_line_width(cr, std::max(2.0, cell * 0.1));
    for (double gx = x + cell; gx < x + w - 1; gx += cell) {
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (double gy = y + cell * 1.3; gy < y + h - 1; gy += cell * 1.3) {
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    // All the bars are one path with one stroke, so the see-through colour does not build up where
    // they cross.
    source(cr, wood, 0.9);
    cairo_stroke(cr);
}

// The material chooses the build: glass, night and fabric give two sliding leaves, anything else a
// hinged-looking panelled door. That second door is shaded as wood whatever the material says, and
// only its colour comes from the caller.
void drawDoor(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
              Dice& dice) {
    cairo_t* cr = c.cr();
    Rgb frame{0.34, 0.22, 0.13};
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 2, false, frame, Material::Wood, dice, shade(frame, -0.5), 1.5,
                false);
    double fw = std::max(6.0, w * 0.05);
    // The height loses the frame's thickness once and the width twice, because the frame shows at
    // the top and sides while the leaves reach the floor. At 200 by 400 the frame is 10 thick and
    // the opening is 180 by 390.
    double ix = x + fw, iy = y + fw, iw = w - 2 * fw, ih = h - fw;
    if (mat == Material::Glass || mat == Material::Night || mat == Material::Fabric) {
        // A pair of sliding doors: wooden frames round frosted panes with a lattice.
        Rgb wood{0.55, 0.38, 0.22};
        for (int i = 0; i < 2; ++i) {
            double px = ix + i * iw / 2, pw = iw / 2;
            shadedShape(c, px, iy, pw, ih, 2, false, wood, Material::Wood, dice, shade(wood, -0.5),
                        1.5, false);
            double m = std::max(5.0, pw * 0.09);
            double paneH = ih * 0.66;
            // A night pane is shaded as glass too; only fabric keeps its own material. The fill
            // colours the pane, while the woodwork of the leaf has a fixed brown.
            shadedShape(c, px + m, iy + m, pw - 2 * m, paneH - m, 1, false, fill,
                        mat == Material::Fabric ? Material::Fabric : Material::Glass, dice,
                        shade(wood, -0.4), 1.2, false);
            latticeLines(cr, px + m, iy + m, pw - 2 * m, paneH - m, (pw - 2 * m) / 3, wood);
            // The low wooden panel takes what the pane leaves of the leaf's height, less a margin
            // above and below it.
            panelInset(c, px + m, iy + paneH + m, pw - 2 * m, ih - paneH - 2 * m, wood, dice);
            // The finger pull on the inner edge.
            double hx = i == 0 ? px + pw - m * 0.7 : px + m * 0.7;
            rounded(cr, hx - 3, iy + ih * 0.55, 6, ih * 0.08, 3);
            source(cr, Rgb{0.15, 0.1, 0.06});
            cairo_fill(cr);
        }
    } else {
        // A panelled wooden door with a brass knob.
        shadedShape(c, ix, iy, iw, ih, 2, false, fill, Material::Wood, dice, shade(fill, -0.5), 1.5,
                    false);
        double m = iw * 0.12;
        // The upper panel ends at 0.42 of the height and the lower one begins at 0.5. The knob at
        // 0.47 therefore sits on the plain wood between them, in the right-hand margin that the
        // panels leave free.
        panelInset(c, ix + m, iy + m, iw - 2 * m, ih * 0.42 - m, fill, dice);
        panelInset(c, ix + m, iy + ih * 0.5, iw - 2 * m, ih * 0.5 - m, fill, dice);
        knob(cr, ix + iw - m * 0.6, iy + ih * 0.47, std::max(4.0, iw * 0.04));
    }
}

// A columns value of zero or less means that the number follows from the proportions, while rows
// is used as given and must be at least 1. A block 400 by 300 gives 400 / 126, about 3.2, so 3
// columns.
void drawLockers(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice,
                 int columns, int rows) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 3, false, shade(fill, -0.25), Material::Metal, dice,
                shade(fill, -0.6), 2, false);
    int cols = columns > 0 ? columns : std::max(1, static_cast<int>(std::round(w / (h * 0.42))));
    double g = std::max(3.0, w * 0.012);
    // Each step holds a door and one gap, and one more gap is taken off beforehand for the far
    // edge, so the gaps are equal between the doors and round the outside. With a width of 400 and
    // 3 columns the gap is 4.8, the step about 131.7 and the door about 126.9.
    double cw = (w - g) / cols, ch = (h - g) / rows;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            double dx = x + g + k * cw, dy = y + g + r * ch;
            shadedShape(c, dx, dy, cw - g, ch - g, 3, false, fill, Material::Metal, dice,
                        shade(fill, -0.5), 1.2, false);
            // Vent slits, a number plate and a keyhole.
            for (int v = 0; v < 4; ++v) {
                rounded(cr, dx + cw * 0.25, dy + ch * 0.08 + v * ch * 0.035, cw * 0.45, ch * 0.015,
                        1);
                source(cr, shade(fill, -0.55), 0.8);
                cairo_fill(cr);
            }
            rounded(cr, dx + cw * 0.3, dy + ch * 0.32, cw * 0.36, ch * 0.14, 3);
            source(cr, Rgb{0.95, 0.93, 0.85});
            cairo_fill(cr);
            knob(cr, dx + cw * 0.78, dy + ch * 0.6, std::max(3.0, cw * 0.05));
            // The dark hole shares the knob's centre and has to follow it, or the knob would cover
            // it.
            cairo_arc(cr, dx + cw * 0.78, dy + ch * 0.6, std::max(1.0, cw * 0.015), 0, 2 * kPi);
            source(cr, Rgb{0.1, 0.08, 0.05});
            cairo_fill(cr);
        }
}

void drawBench(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    double seat = h * 0.38;
    Rgb leg = shade(fill, -0.35);
    // The legs begin at 0.8 of the seat's depth, so the lowest board, painted later, overlaps
    // their tops and no gap shows at the joint.
    for (double lx : {x + w * 0.08, x + w * 0.86}) {
        shadedShape(c, lx, y + seat * 0.8, w * 0.06, h - seat * 0.8, 2, false, leg, Material::Wood,
                    dice, shade(leg, -0.5), 1.2, false);
    }
    cairo_rectangle(cr, x + w * 0.1, y + h * 0.72, w * 0.8, h * 0.06);
    source(cr, leg);
    cairo_fill(cr);
    // Three boards share the seat's depth, each 2 short of its step, so a thin gap parts them. For
    // a height of 100 the seat is 38 deep, the step about 12.7 and a board about 10.7.
    for (int i = 0; i < 3; ++i)
        shadedShape(c, x, y + i * seat / 3, w, seat / 3 - 2, 3, false, fill, Material::Wood, dice,
                    shade(fill, -0.5), 1.2, false);
}

void drawChair(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    groundShadow(c, x, y, w, h);
    Material m = Material::Leather;
    // The base, the seat, the back and the two arm rests.
    shadedShape(c, x + w * 0.15, y + h * 0.86, w * 0.7, h * 0.14, 6, false, Rgb{0.2, 0.2, 0.22},
                Material::Metal, dice, Rgb{0.05, 0.05, 0.05}, 1.2, false);
    // The back reaches down to 0.62 of the height and the seat starts at 0.56, so the seat must
    // come after it to hide its lower edge. The arm rests come last, since they stand in front of
    // both.
    shadedShape(c, x + w * 0.12, y, w * 0.76, h * 0.62, w * 0.2, false, fill, m, dice,
                shade(fill, -0.5), 1.5, false);
    shadedShape(c, x + w * 0.08, y + h * 0.56, w * 0.84, h * 0.32, w * 0.1, false,
                shade(fill, 0.06), m, dice, shade(fill, -0.5), 1.5, false);
    for (double ax : {x, x + w * 0.8})
        shadedShape(c, ax, y + h * 0.42, w * 0.2, h * 0.4, w * 0.08, false, shade(fill, -0.1), m,
                    dice, shade(fill, -0.5), 1.5, false);
}

// A two-seat sofa in the lobby's leather: a buttoned back, two seat cushions, round arms and
// short wooden feet.
void drawSofa(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    const Material m = Material::Leather;
    const Rgb edge = shade(fill, -0.5);
    // The feet fill the lowest tenth of the height, directly under the front panel, which ends at
    // 0.9.
    for (double fx : {x + w * 0.08, x + w * 0.88})
        shadedShape(c, fx, y + h * 0.9, w * 0.04, h * 0.1, 2, false, Rgb{0.3, 0.2, 0.12},
                    Material::Wood, dice, Rgb{0.12, 0.08, 0.05}, 1, false);
    shadedShape(c, x + w * 0.06, y, w * 0.88, h * 0.6, std::min(w, h) * 0.1, false, fill, m, dice,
                edge, 1.5, false);
    // The buttons of the back, in two rows.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            // The buttons run from 0.2 to 0.8 of the width, and the lower row is at 0.36 of the
            // height, clear of the cushions that start at 0.52.
            const double bx = x + w * (0.2 + i * 0.15), by = y + h * (0.16 + row * 0.2);
            cairo_arc(cr, bx, by, std::max(1.5, h * 0.014), 0, 2 * kPi);
            source(cr, shade(fill, -0.55));
            cairo_fill(cr);
        }
    // The cushions span 0.13 to 0.5 and 0.5 to 0.87 of the width, so they meet in the middle.
    // Their outer ends run slightly under the arms, which are painted last for that reason.
    for (double sx : {x + w * 0.13, x + w * 0.5})
        shadedShape(c, sx, y + h * 0.52, w * 0.37, h * 0.2, h * 0.06, false, shade(fill, 0.08), m,
                    dice, edge, 1.5, false);
    shadedShape(c, x + w * 0.1, y + h * 0.7, w * 0.8, h * 0.2, h * 0.04, false, shade(fill, -0.12),
                m, dice, edge, 1.5, false);
    for (double ax : {x, x + w * 0.86})
        shadedShape(c, ax, y + h * 0.38, w * 0.14, h * 0.52, w * 0.06, false, shade(fill, -0.05), m,
                    dice, edge, 1.5, false);
}

void drawScale(Canvas& c, double x, double y, double w, double h, Rgb fill, Dice& dice) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // The column starts behind the dial and ends just inside the platform, both painted over it.
    // The head is sized by the width alone, so the column has a length only while the height is
    // more than about 0.68 of the width.
    shadedShape(c, x + w * 0.42, y + w * 0.6, w * 0.16, h - w * 0.6 - h * 0.12, 2, false,
                shade(fill, -0.1), Material::Metal, dice, shade(fill, -0.5), 1.2, false);
    shadedShape(c, x, y + h * 0.86, w, h * 0.14, 6, false, fill, Material::Metal, dice,
                shade(fill, -0.5), 1.5, false);
    // The round dial head with its ticks and needle.
    double r = w * 0.46, cx = x + w / 2, cy = y + r + 2;
    shadedShape(c, cx - r, cy - r, r * 2, r * 2, r, true, fill, Material::Metal, dice,
                shade(fill, -0.5), 1.5, false);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * kPi);
    source(cr, Rgb{0.97, 0.95, 0.88});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    // 24 ticks, 15 degrees apart, go into one path for a single stroke. They end at 0.78 of the
    // radius, inside the pale face of 0.8, and the needle stops at 0.65, short of them.
    for (int i = 0; i < 24; ++i) {
        double a = i * kPi / 12;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78);
    }
    source(cr, Rgb{0.2, 0.2, 0.2});
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.65);
    source(cr, Rgb{0.8, 0.15, 0.1});
    cairo_stroke(cr);
}

// The boards value counts the compartments, not the planks: one plank more is painted, to close
// both top and bottom. It divides the height, so it must be at least 1.
void drawShelf(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
               Dice& dice, int boards) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    // The dark inside, the uprights and the boards.
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, y, y + h, shade(fill, -0.55), shade(fill, -0.45));
    // Clears whatever path may still be held, so that the dark back is not filled again along with
    // the next part.
    cairo_new_path(cr);
    double t = std::max(6.0, std::min(w, h) * 0.05);
    for (double ux : {x, x + w - t})
        shadedShape(c, ux, y, t, h, 1, false, fill, mat, dice, shade(fill, -0.5), 1.2, false);
    for (int i = 0; i <= boards; ++i) {
        // The plank's thickness is taken off before dividing, so the last one ends exactly at the
        // bottom. With a height of 290, planks 10 thick and 3 compartments, they start at 0, 93.3,
        // 186.7 and 280.
        double by = y + (h - t) * i / boards;
        shadedShape(c, x, by, w, t, 1, false, fill, mat, dice, shade(fill, -0.5), 1.2, false);
        // The shade falls inside the compartment under a plank; the bottom plank has none beneath
        // it.
        if (i < boards) {
            cairo_rectangle(cr, x + t, by + t, w - 2 * t, t * 0.8);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_fill(cr);
        }
    }
}

void drawCabinet(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
                 Dice& dice, bool drawers) {
    cairo_t* cr = c.cr();
    groundShadow(c, x, y, w, h);
    shadedShape(c, x, y, w, h, 3, false, fill, mat, dice, shade(fill, -0.5), 1.5, false);
    double m = std::max(5.0, std::min(w, h) * 0.05);
    if (drawers) {
        // A drawer aims at a height of 0.35 of the width, with 1 to 5 drawers in all. At 200 by
        // 300 that is 300 / 70, about 4.3, so 4 drawers with a step of 72.5 and, after the margin
        // of 10, faces 62.5 high.
        int n = std::max(1, static_cast<int>(std::round(h / (w * 0.35))));
        n = std::min(n, 5);
        double dh = (h - m) / n;
        for (int i = 0; i < n; ++i) {
            panelInset(c, x + m, y + m + i * dh, w - 2 * m, dh - m, fill, dice);
            rounded(cr, x + w / 2 - w * 0.1, y + m + i * dh + dh * 0.4, w * 0.2, dh * 0.12, 3);
            source(cr, Rgb{0.75, 0.6, 0.3});
            cairo_fill(cr);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            double dx = x + m + i * (w - m) / 2;
            panelInset(c, dx, y + m, (w - m) / 2 - m, h - 2 * m, fill, dice);
            // The step of a door includes a margin, hence 2.2 margins back on the left against 1.2
            // on the right: both knobs end 1.2 margins from the edges that meet. At a width of 200
            // with a margin of 10, the doors span 10 to 95 and 105 to 190, with knobs at 83 and
            // 117.
            knob(cr, i == 0 ? dx + (w - m) / 2 - m * 2.2 : dx + m * 1.2, y + h * 0.5,
                 std::max(3.0, w * 0.025));
        }
    }
}

void drawCounter(Canvas& c, double x, double y, double w, double h, Rgb fill, Material mat,
                 Dice& dice) {
    groundShadow(c, x, y, w, h);
    double top = std::max(8.0, h * 0.12);
    shadedShape(c, x + w * 0.02, y + top, w * 0.96, h - top, 2, false, shade(fill, -0.1), mat, dice,
                shade(fill, -0.5), 1.5, false);
    // The front is cut into four equal bays, each with a panel of 0.8 of its width, so
    // neighbouring panels stand 0.2 of a bay apart.
    double pw = w * 0.96 / 4;
    for (int i = 0; i < 4; ++i)
        panelInset(c, x + w * 0.02 + i * pw + pw * 0.1, y + top + (h - top) * 0.12, pw * 0.8,
                   (h - top) * 0.76, shade(fill, -0.1), dice);
    // The top is lighter and reaches 2 percent of the width past the body on either side, like an
    // overhanging slab.
    shadedShape(c, x, y, w, top, 3, false, shade(fill, 0.1), mat, dice, shade(fill, -0.5), 1.5,
                false);
}

// Names are matched exactly, and the first match paints. An unlisted kind goes to drawThing, and
// when that reports false a plain shaded box is drawn, so an unknown name still leaves something
// in the picture. The stroke colour serves only that last box. The shelf gets one compartment for
// each full 90 of height, and at least one: 290 gives 3.
void drawObject(Canvas& c, const std::string& kind, double x, double y, double w, double h,
                Rgb fill, Material mat, Dice& dice, Rgb stroke) {
    if (kind == "door")
        drawDoor(c, x, y, w, h, fill, mat, dice);
    else if (kind == "lockers")
        drawLockers(c, x, y, w, h, fill, dice, 0, 2);
    else if (kind == "locker")
        drawLockers(c, x, y, w, h, fill, dice, 1, 1);
    else if (kind == "bamboo")
        drawBamboo(c, x, y, w, h, dice);
    else if (kind == "gate")
        drawGate(c, x, y, w, h, fill, dice);
    else if (kind == "stonelantern")
        drawStoneLantern(c, x, y, w, h, fill, dice);
    else if (kind == "stonebasin")
        drawStoneBasin(c, x, y, w, h, fill, dice);
    else if (kind == "mural")
        drawMural(c, x, y, w, h, fill, dice);
    else if (kind == "bath")
        drawBath(c, x, y, w, h, fill, dice);
    else if (kind == "sofa")
        drawSofa(c, x, y, w, h, fill, dice);
    else if (kind == "bench")
        drawBench(c, x, y, w, h, fill, dice);
    else if (kind == "chair")
        drawChair(c, x, y, w, h, fill, dice);
    else if (kind == "scale")
        drawScale(c, x, y, w, h, fill, dice);
    else if (kind == "shelf")
        drawShelf(c, x, y, w, h, fill, mat, dice, std::max(1, static_cast<int>(h / 90)));
    else if (kind == "drawers" || kind == "wardrobe")
        drawCabinet(c, x, y, w, h, fill, mat, dice, kind == "drawers");
    else if (kind == "counter")
        drawCounter(c, x, y, w, h, fill, mat, dice);
    else if (kind == "boiler")
        drawBoiler(c, x, y, w, h, fill, dice);
    else if (kind == "fridge")
        drawFridge(c, x, y, w, h, fill, dice);
    else if (kind == "stairs")
        drawStairs(c, x, y, w, h, fill, dice);
    else if (kind == "safe")
        drawSafe(c, x, y, w, h, fill, dice);
    else if (!drawThing(c, kind, x, y, w, h, fill, dice))
        shadedShape(c, x, y, w, h, 6, false, fill, mat, dice, stroke, 1.6);
}

}  // namespace pictures::paint
