// The props of a view or close-up, each by its shape, the renders of the art sets placed and lit
// in the room, and the inventory icons.
#include "tools/pictures/illustration.hpp"

#include "tools/common/map_json.hpp"
#include "tools/pictures/illustration_parts.hpp"
#include "tools/pictures/paint.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {

using nlohmann::json;
using namespace paint;
using tools::mapjson::number;
using tools::mapjson::textOf;

namespace {

// Text in one of the colour patterns: the letters' path filled with the colour, then light
// stripes or dots laid inside it, or hollow: light with a thick line of the colour round it.
void patternedText(cairo_t* cr, const std::string& s, double cx, double cy, double size,
                   double maxWidth, Rgb colour, ColourPattern pattern) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_text_extents_t e;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, s.c_str(), &e);
        if (maxWidth <= 0 || e.width <= maxWidth || size <= 8) break;
        size *= 0.92;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    source(cr, colour);
    if (pattern == ColourPattern::Outline) {
        // Hollow letters: light inside a thick line of the colour.
        cairo_set_source_rgb(cr, 1, 0.98, 0.92);
        cairo_fill_preserve(cr);
        source(cr, colour);
        cairo_set_line_width(cr, std::max(2.0, size * 0.06));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    double x0 = cx - e.width / 2 - size * 0.1, x1 = cx + e.width / 2 + size * 0.1;
    double y0 = cy - e.height / 2 - size * 0.1, y1 = cy + e.height / 2 + size * 0.1;
    cairo_set_source_rgba(cr, 1, 0.98, 0.92, 0.85);
    if (pattern == ColourPattern::Stripes) {
        double step = std::max(4.0, size * 0.13);
        for (double y = y0 + step / 2; y < y1; y += step)
            cairo_rectangle(cr, x0, y, x1 - x0, step * 0.38);
        cairo_fill(cr);
    } else if (pattern == ColourPattern::Dots) {
        double step = std::max(5.0, size * 0.15);
        for (double y = y0 + step / 2; y < y1; y += step)
            for (double x = x0 + step / 2; x < x1; x += step) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, step * 0.24, 0, 2 * kPi);
            }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A prop's colour, grey when it names none the palette knows.
Rgb fillOf(const Palette& palette, const json& p) {
    const Rgb grey{0.6, 0.6, 0.6};
    return palette.get(member(p, "fill"), grey);
}

// A polygon prop: its outline filled with the prop's colour, lit from above.
void polyProp(cairo_t* cr, const json& points, const Frame& f, Rgb fill) {
    auto px = [&](double v) { return f.ox + v * f.scale; };
    auto py = [&](double v) { return f.oy + v * f.scale; };
    cairo_new_path(cr);
    double y0 = 1e9, y1 = -1e9;
    for (auto& q : points)
        if (q.is_array() && q.size() == 2 && q[0].is_number() && q[1].is_number()) {
            double yy = py(q[1].get<double>());
            cairo_line_to(cr, px(q[0].get<double>()), yy);
            y0 = std::min(y0, yy), y1 = std::max(y1, yy);
        }
    cairo_close_path(cr);
    if (y1 > y0) fillVertical(cr, y0, y1, shade(fill, 0.15), shade(fill, -0.2));
    cairo_new_path(cr);
}

}  // namespace

Illustrator::Illustrator(const json& art, const Palette& palette, ArtSets& sets)
    : m_art(art), m_palette(palette), m_sets(sets) {}

std::string Illustrator::style(const std::string& placeName) const {
    return textOf(member(member(m_art, "places"), placeName), "style");
}

namespace {

// A render of the 3D set is lit evenly, from the front. In a room it takes the room's light
// instead (the image's transform is in force, the image its own mask): tinted by the place's
// lamps (warm paper lamps, the bath hall's cool daylight, the boiler room's bare bulb, moonlight
// outside) and lit from above, its foot in shade. Mild enough that a thing keeps the colours it
// has in its icon and close-up (a golden duck stays gold).
void inPlaceLight(cairo_t* cr, cairo_surface_t* img, const std::string& style) {
    Rgb tint{1, 0.95, 0.86};  // the paper lamps of the changing room, lobby and flat
    double foot = 0.82;
    if (style == "tiles") {
        tint = Rgb{0.96, 0.99, 1}, foot = 0.86;
    } else if (style == "concrete") {
        tint = Rgb{1, 0.9, 0.78}, foot = 0.74;
    } else if (style == "garden") {
        tint = Rgb{0.9, 0.93, 1}, foot = 0.76;
    }
    const double ih = cairo_image_surface_get_height(img);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, ih);
    cairo_pattern_add_color_stop_rgb(g, 0, tint.r, tint.g, tint.b);
    cairo_pattern_add_color_stop_rgb(g, 1, tint.r * foot, tint.g * foot, tint.b * foot);
    cairo_set_source(cr, g);
    cairo_mask_surface(cr, img, 0, 0);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

bool Illustrator::artProp(Canvas& canvas, const json& art, double x, double y, double w, double h,
                          const std::string& placeName) const {
    cairo_t* cr = canvas.cr();
    std::string render = textOf(art, "render"), iconName = textOf(art, "icon");
    double box = std::min(w, h) * number(art, "scale", 1.0);
    if (box < 4) return false;
    Surface owned;
    cairo_surface_t* img = nullptr;
    // The 3D render while it is shown no larger than it is; the SVG icon, drawn at the size it
    // is shown, for anything bigger.
    cairo_surface_t* r3 = render.empty() ? nullptr : m_sets.render(render);
    if (r3 && box <= cairo_image_surface_get_width(r3)) {
        img = r3;
    } else if (!iconName.empty()) {
        owned = m_sets.icon(iconName, static_cast<int>(std::ceil(box)));
        img = owned.get();
    } else if (r3) {
        img = r3;
        box = cairo_image_surface_get_width(r3);
    }
    if (!img) return false;
    // A thing made of a metal the render is not (a golden duck, a silver key): its own copy,
    // recast in that metal.
    if (std::string metal = textOf(art, "tint"); !metal.empty()) {
        Surface again = recast(img, metal);
        if (!again && metal[0] == '#') {
            // A colour of the palette's kind: the render takes its hue, kept bright enough to
            // show the render's shading.
            Rgb c = m_palette.get(json(metal), Rgb{0.5, 0.5, 0.5});
            double top = std::max({c.r, c.g, c.b, 0.01});
            again = recastIn(img, c.r / top * 0.8, c.g / top * 0.8, c.b / top * 0.8);
        }
        if (again) {
            owned = std::move(again);
            img = owned.get();
        }
    }
    double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    double scale = box / std::max(iw, ih);
    if (scale > 1.001)
        m_blurred.push_back((render.empty() ? iconName : render) + " shown at " +
                            std::to_string(scale) + "x its pixels");
    double dw = iw * scale, dh = ih * scale;
    double dx = x + (w - dw) / 2, dy = y + h - dh;  // standing on the rect's bottom
    if (textOf(art, "align") == "centre") dy = y + (h - dh) / 2;
    floorShadow(cr, dx + dw * 0.1, dy + dh * 0.98, dw * 0.8, dh * 0.07);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    if (!placeName.empty()) inPlaceLight(cr, img, style(placeName));
    cairo_restore(cr);
    return true;
}

void Illustrator::shapeProp(Canvas& canvas, const json& p, const Frame& f, const double r[4],
                            bool isOval, bool inView, const std::string& placeName) const {
    std::string fillName = textOf(p, "fill");
    Rgb fill = fillOf(m_palette, p);
    Material mat = materialOf(fillName);
    auto px = [&](double v) { return f.ox + v * f.scale; };
    auto py = [&](double v) { return f.oy + v * f.scale; };
    Dice dice(static_cast<std::uint32_t>(std::hash<std::string>{}(p.dump())));
    double x = px(r[0]), y = py(r[1]), w = r[2] * f.scale, h = r[3] * f.scale;
    if (w <= 0 || h <= 0) return;
    // A prop the art list draws from an art set, or as one of the drawn things. Writing
    // (a tag, a sign) takes only what the list names for writing of that name; a close-up
    // may draw its thing otherwise than the room views do.
    const json& listed = member(member(m_art, "props"), textOf(p, "name"));
    static const json kNone;
    const bool writing = textOf(p, "kind") == "writing";
    json own;
    if (std::string kind = textOf(listed, writing  ? "writing"
                                          : inView ? ""
                                                   : "closeup");
        !kind.empty())
        own = json{{"draw", kind}};
    // A thing with no name of its own (the board a key hangs on) names what it is drawn as.
    if (std::string kind = textOf(p, "draw"); !kind.empty()) own = json{{"draw", kind}};
    const json& art = !own.is_null()                                            ? own
                      : writing || (!inView && member(listed, "views") == true) ? kNone
                                                                                : listed;
    if (art.is_object()) {
        // A render shown in silver or gold (a key on the key board) takes that metal.
        if (!art.contains("tint") && (fillName == "silver" || fillName == "gold")) {
            json metal = art;
            metal["tint"] = fillName;
            if (artProp(canvas, metal, x, y, w, h, placeName)) return;
        } else if (artProp(canvas, art, x, y, w, h, placeName)) {
            return;
        }
    }
    double radius = isOval ? std::min(w, h) / 2 : std::max(number(p, "r", 6) * f.scale, 3.0);
    Rgb stroke = m_palette.get(member(p, "stroke"), shade(fill, -0.5));
    double lw = p.contains("stroke") ? std::max(3.0, 14 * f.scale) : 1.6;
    std::string drawn = textOf(art, "draw");
    if (!drawn.empty())
        drawObject(canvas, drawn, x, y, w, h, fill, mat, dice, stroke);
    else
        shadedShape(canvas, x, y, w, h, radius, isOval, fill, mat, dice, stroke, lw);
    // Writing on the thing itself: ink on paper, paint on the rest. Words are set by the
    // game in the player's language over the picture; digits and symbols are drawn here.
    std::string label = textOf(p, "label");
    if (!label.empty() && !tools::mapjson::isWords(label) && textOf(p, "kind") == "writing") {
        double size = writingSize(label, h);
        Rgb ink = contrast(fill);
        if (ink.r > 0.5)
            ink = Rgb{0.98, 0.96, 0.9};
        else
            ink = Rgb{0.14, 0.12, 0.1};
        canvas.text(label, x + w / 2, y + h / 2, size, ink, true, std::max(w * 0.9, 30.0));
    }
}

void Illustrator::lineProp(Canvas& canvas, const json& p, const Frame& f, const double r[4]) const {
    cairo_t* cr = canvas.cr();
    Rgb fill = fillOf(m_palette, p);
    auto px = [&](double v) { return f.ox + v * f.scale; };
    auto py = [&](double v) { return f.oy + v * f.scale; };
    Rgb stroke = m_palette.get(member(p, "stroke"), fill);
    double width = std::max(1.0, number(p, "width", 12) * f.scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, px(r[0]) + width * 0.4, py(r[1]) + width * 0.6);
    cairo_line_to(cr, px(r[2]) + width * 0.4, py(r[3]) + width * 0.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_move_to(cr, px(r[0]), py(r[1]));
    cairo_line_to(cr, px(r[2]), py(r[3]));
    source(cr, stroke);
    cairo_stroke(cr);
    cairo_move_to(cr, px(r[0]), py(r[1]) - width * 0.2);
    cairo_line_to(cr, px(r[2]), py(r[3]) - width * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
    cairo_set_line_width(cr, width * 0.3);
    cairo_stroke(cr);
}

void Illustrator::textProp(Canvas& canvas, const json& p, const Frame& f,
                           const std::string& text) const {
    cairo_t* cr = canvas.cr();
    std::string fillName = textOf(p, "fill");
    auto px = [&](double v) { return f.ox + v * f.scale; };
    auto py = [&](double v) { return f.oy + v * f.scale; };
    auto at = p.find("at");
    if (at == p.end() || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() ||
        !(*at)[1].is_number())
        return;
    Rgb colour = m_palette.get(member(p, "fill"), Rgb{0.15, 0.15, 0.15});
    ColourPattern pattern = ColourPattern::Solid;
    colourPatternOf(textOf(member(m_art, "colourPatterns"), fillName.c_str()), pattern);
    double x = px((*at)[0].get<double>()), y = py((*at)[1].get<double>());
    double size = number(p, "size", 80) * f.scale;
    if (pattern == ColourPattern::Solid)
        canvas.text(text, x, y, size, colour, true, canvas.width() * 0.95);
    else
        patternedText(cr, text, x, y, size, canvas.width() * 0.95, colour, pattern);
}

void Illustrator::prop(Canvas& canvas, const json& p, const Frame& f, bool inView,
                       const std::string& placeName) const {
    if (!p.is_object()) return;
    double r[4];
    bool isRect = p.contains("rect") && readRect(p["rect"], r);
    bool isOval = !isRect && p.contains("oval") && readRect(p["oval"], r);
    if (isRect || isOval)
        shapeProp(canvas, p, f, r, isOval, inView, placeName);
    else if (auto ln = p.find("line"); ln != p.end() && readRect(*ln, r))
        lineProp(canvas, p, f, r);
    else if (auto pl = p.find("poly"); pl != p.end() && pl->is_array())
        polyProp(canvas.cr(), *pl, f, fillOf(m_palette, p));
    else if (auto tx = p.find("text");
             tx != p.end() && tx->is_string() && !tools::mapjson::isWords(tx->get<std::string>()))
        textProp(canvas, p, f, tx->get<std::string>());
}

void Illustrator::props(Canvas& canvas, const json& props, const Frame& frame, bool inView,
                        const std::string& placeName) const {
    if (!props.is_array()) return;
    for (auto& p : props)
        prop(canvas, p, frame, inView, placeName);
}

bool Illustrator::icon(Canvas& canvas, const std::string& closeup) const {
    const json& art = member(member(m_art, "icons"), closeup);
    // False here means the close-up has no icon entry, and the canvas is still untouched.
    if (!art.is_object()) return false;
    double W = canvas.width(), H = canvas.height();
    // A soft tile behind the object, so every icon reads as one set.
    cairo_t* cr = canvas.cr();
    rounded(cr, 6, 6, W - 12, H - 12, 18);
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H * 0.4, 4, W / 2, H / 2, W * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.99, 0.97, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.78, 0.64);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    double pad = W * 0.12;
    // A pair (two batteries): the render twice, one behind and beside the other.
    if (number(art, "count", 1) >= 2) {
        // On a canvas 160 square the margin is 19.2 and each copy gets a box of about 88, one from
        // the upper left margin and one from about 53. They overlap, with the second in front. A
        // count above 2 still gives two.
        double side = (W - 2 * pad) * 0.72;
        // Both results are stored before they are joined, so the second copy is drawn even when
        // the first fails.
        bool a = artProp(canvas, art, pad, pad, side, side);
        bool b = artProp(canvas, art, W - pad - side, H - pad - side, side, side);
        return a && b;
    }
    return artProp(canvas, art, pad, pad, W - 2 * pad, H - 2 * pad);
}

}  // namespace pictures
