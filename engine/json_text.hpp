#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How deep arrays and objects may nest in a data file. The game's own files stay below 20;
// the limit keeps a hostile file from exhausting the stack of whatever walks the document.
inline constexpr std::size_t kMaxJsonDepth = 200;

// Parses a whole data file. When it is not valid JSON, nothing comes back and `why` says
// where and what: "line 12, column 7: ..." (lines and columns counted from 1, columns in
// bytes), so a maker can find the place in a generated file of thousands of lines.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& why);

// "line L, column C" of the byte at `offset` (0-based) in `text`.
std::string textPosition(std::string_view text, std::size_t offset);

}  // namespace engine
