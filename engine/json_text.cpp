#include "engine/json_text.hpp"

#include <algorithm>

namespace engine {

using nlohmann::json;

namespace {
// Where brackets first nest deeper than the limit, outside strings; nothing when they never do.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}
}  // namespace

std::string textPosition(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

std::optional<json> parseJsonText(std::string_view text, std::string& why) {
    // The parser itself does not recurse, but copying, comparing and printing a document do.
    if (auto at = tooDeepAt(text)) {
        why = textPosition(text, *at) + ": arrays and objects nest deeper than " +
              std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // e.byte is where the parser stopped, counted from 1.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // The library's text repeats a position of its own; keep only the reason.
        if (auto column = what.find(" column "); column != std::string::npos)
            if (auto colon = what.find(": ", column); colon != std::string::npos)
                what = what.substr(colon + 2);
        why = textPosition(text, at) + ": " + what;
    }
    return std::nullopt;
}

}  // namespace engine
