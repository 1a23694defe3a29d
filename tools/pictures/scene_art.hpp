#pragma once
#include <map>
#include <string>
#include "tools/common/map_json.hpp"

#include <nlohmann/json.hpp>

#include "tools/pictures/canvas.hpp"

namespace pictures {

// Colour names of the room map ("wood", "#b0804f").
class Palette final {
  public:
    Palette() = default;
    explicit Palette(const nlohmann::json& colours);
    Rgb get(const nlohmann::json& value, Rgb fallback) const;

  private:
    std::map<std::string, Rgb> m_colours;
};

bool parseHex(const std::string& text, Rgb& out);

// Map units to picture pixels: pixel = offset + unit * scale.
struct Frame {
    double scale = 1;
    double ox = 0, oy = 0;
};

using tools::mapjson::member;
using tools::mapjson::readRect;

// The view's caption band across the top; its text keeps left of `right` (a close-up's close button
// lies at the top right) when that is above 0.
void drawCaption(Canvas& canvas, const std::string& caption, double right = 0);

}  // namespace pictures
