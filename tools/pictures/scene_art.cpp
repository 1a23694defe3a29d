#include "tools/pictures/scene_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pictures {

using nlohmann::json;

bool parseHex(const std::string& text, Rgb& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        v = v * 16 + d;
    }
    out = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    return true;
}

Palette::Palette(const json& colours) {
    if (!colours.is_object()) return;
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        Rgb c;
        if (it.value().is_string() && parseHex(it.value().get<std::string>(), c))
            m_colours[it.key()] = c;
    }
}

Rgb Palette::get(const json& value, Rgb fallback) const {
    if (!value.is_string()) return fallback;
    const auto& name = value.get_ref<const std::string&>();
    Rgb c;
    if (parseHex(name, c)) return c;
    auto it = m_colours.find(name);
    return it == m_colours.end() ? fallback : it->second;
}

namespace {

using tools::mapjson::number;
using tools::mapjson::textOf;

void drawShapeLabel(Canvas& canvas, const json& prop, double x, double y, double w, double h,
                    double scale) {
    std::string label = textOf(prop, "label");
    if (label.empty()) return;
    double size = std::clamp(std::min(h * 0.35, 70 * scale * 2.3), 14.0, 34.0);
    canvas.label(label, x + w / 2, y + h / 2, size, std::max(w * 0.95, 60.0));
}

void drawProp(Canvas& canvas, const json& prop, const Palette& palette, const Frame& f,
              bool labelsOnly) {
    if (!prop.is_object()) return;
    const Rgb grey{0.6, 0.6, 0.6};
    Rgb fill = palette.get(member(prop, "fill"), grey);
    double r[4];
    auto px = [&](double v) { return f.ox + v * f.scale; };
    auto py = [&](double v) { return f.oy + v * f.scale; };
    if (auto it = prop.find("rect"); it != prop.end() && readRect(*it, r)) {
        double x = px(r[0]), y = py(r[1]), w = r[2] * f.scale, h = r[3] * f.scale;
        if (labelsOnly) return drawShapeLabel(canvas, prop, x, y, w, h, f.scale);
        double radius = number(prop, "r", 6) * f.scale;
        canvas.fillRect(x, y, w, h, fill, 1, radius);
        // A darker lower edge gives flat shapes a little depth without gradients.
        canvas.fillRect(x, y + h * 0.92, w, h * 0.08, shade(fill, -0.18), 1, radius);
        Rgb stroke = palette.get(member(prop, "stroke"), shade(fill, -0.45));
        double lw = prop.contains("stroke") ? std::max(3.0, 14 * f.scale) : 2.0;
        canvas.strokeRect(x, y, w, h, stroke, lw, radius);
    } else if (auto ov = prop.find("oval"); ov != prop.end() && readRect(*ov, r)) {
        double x = px(r[0]), y = py(r[1]), w = r[2] * f.scale, h = r[3] * f.scale;
        if (labelsOnly) return drawShapeLabel(canvas, prop, x, y, w, h, f.scale);
        canvas.fillOval(x, y, w, h, fill);
        canvas.strokeOval(x, y, w, h, palette.get(member(prop, "stroke"), shade(fill, -0.45)), 2.0);
    } else if (labelsOnly) {
        return;
    } else if (auto ln = prop.find("line"); ln != prop.end() && readRect(*ln, r)) {
        Rgb stroke = palette.get(member(prop, "stroke"), fill);
        canvas.line(px(r[0]), py(r[1]), px(r[2]), py(r[3]), stroke,
                    std::max(1.0, number(prop, "width", 12) * f.scale));
    } else if (auto pl = prop.find("poly"); pl != prop.end() && pl->is_array()) {
        std::vector<std::pair<double, double>> points;
        for (auto& p : *pl)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                points.emplace_back(px(p[0].get<double>()), py(p[1].get<double>()));
        canvas.fillPolygon(points, fill);
    } else if (auto tx = prop.find("text"); tx != prop.end() && tx->is_string()) {
        auto at = prop.find("at");
        if (at == prop.end() || !at->is_array() || at->size() != 2 || !(*at)[0].is_number() ||
            !(*at)[1].is_number())
            return;
        Rgb colour = palette.get(member(prop, "fill"), Rgb{0.15, 0.15, 0.15});
        canvas.text(tx->get<std::string>(), px((*at)[0].get<double>()), py((*at)[1].get<double>()),
                    number(prop, "size", 80) * f.scale, colour, true, canvas.width() * 0.95);
    }
}

}  // namespace

void drawProps(Canvas& canvas, const json& props, const Palette& palette, const Frame& frame,
               bool labels) {
    if (!props.is_array()) return;
    for (auto& p : props)
        drawProp(canvas, p, palette, frame, false);
    // Labels go above every shape, so a later shape never hides what an earlier one is.
    if (labels)
        for (auto& p : props)
            drawProp(canvas, p, palette, frame, true);
}

void drawSpotMarks(Canvas& canvas, const json& spots, const Frame& f) {
    if (!spots.is_array()) return;
    cairo_t* cr = canvas.cr();
    for (auto& s : spots) {
        double r[4];
        if (!s.is_object() || !readRect(member(s, "rect"), r)) continue;
        double x = f.ox + r[0] * f.scale, y = f.oy + r[1] * f.scale;
        double w = r[2] * f.scale, h = r[3] * f.scale;
        double dash[] = {7.0, 6.0};
        cairo_save(cr);
        cairo_set_dash(cr, dash, 2, 0);
        canvas.strokeRect(x + 1, y + 1, w, h, Rgb{0, 0, 0}, 2.5, 10, 0.35);
        canvas.strokeRect(x, y, w, h, Rgb{1, 1, 0.85}, 2.5, 10, 0.75);
        cairo_restore(cr);
        // A four-pointed glint in the top right corner.
        double cx = x + w - 6, cy = y + 6, a = 11, b = 3;
        std::vector<std::pair<double, double>> star{
            {cx, cy - a}, {cx + b, cy - b}, {cx + a, cy}, {cx + b, cy + b},
            {cx, cy + a}, {cx - b, cy + b}, {cx - a, cy}, {cx - b, cy - b}};
        canvas.fillPolygon(star, Rgb{1, 0.97, 0.7});
    }
}

void drawBackground(Canvas& canvas, const json& place, const Palette& palette, bool wide) {
    Rgb wall = palette.get(member(place, "wall"), Rgb{0.9, 0.88, 0.82});
    Rgb floor = palette.get(member(place, "floor"), Rgb{0.55, 0.45, 0.35});
    double w = canvas.width(), h = canvas.height();
    if (wide) {
        canvas.fillRect(0, 0, w, h * 0.74, wall);
        canvas.fillRect(0, h * 0.74, w, h * 0.26, floor);
        canvas.fillRect(0, h * 0.74 - 6, w, 6, shade(floor, -0.3));
    } else {
        canvas.fillRect(0, 0, w, h, shade(wall, -0.08));
    }
}

void drawCaption(Canvas& canvas, const std::string& caption, double right) {
    if (caption.empty()) return;
    // A view is drawn one to one on the game's 1080 pixel canvas: 34 pixels is above the
    // 33 a caption needs to be read on a phone. Too long for one line, it wraps at spaces.
    constexpr double kSize = 34, kLine = 42;
    const double w = canvas.width(), textRight = right > 0 ? right : w;
    const double maxWidth = textRight - 40;
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < caption.size()) {
        std::size_t end = caption.find(' ', start);
        if (end == std::string::npos) end = caption.size();
        std::string word = caption.substr(start, end - start);
        std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        if (!lines.back().empty() && canvas.textWidth(longer, kSize) > maxWidth)
            lines.push_back(word);
        else
            lines.back() = longer;
        start = end + 1;
    }
    const double band = 16 + kLine * static_cast<double>(lines.size());
    canvas.fillRect(0, 0, w, band, Rgb{0.08, 0.08, 0.1}, 0.72);
    for (std::size_t i = 0; i < lines.size(); ++i)
        canvas.text(lines[i], textRight / 2, 8 + kLine / 2 + kLine * static_cast<double>(i), kSize,
                    Rgb{1, 1, 1}, true, 0);
}

}  // namespace pictures
