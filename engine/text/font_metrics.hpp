#pragma once
#include <string>
#include <string_view>

namespace engine::text {

// Which face of Noto Sans CJK sets the player's language: its Han glyphs and the width of a
// few marks (quotes, middle dots) differ between them.
enum class FaceGroup { Japanese, Korean, Chinese };
FaceGroup faceGroupFor(const std::string& language);

// The widths every backend lays text out with: Noto Sans CJK's own advances, unhinted and
// without kerning, so the desktop and the browser break every text at the same places
// whatever their renderers round. In ems.
float advance(char32_t c, bool bold, FaceGroup face);
float advance(std::u32string_view text, bool bold, FaceGroup face);

}  // namespace engine::text
