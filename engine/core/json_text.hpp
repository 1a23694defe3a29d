#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// How deep arrays and objects may nest in a data file. The game's own files stay below 20;
// the limit keeps a hostile file from exhausting the stack of whatever walks the document.
inline constexpr std::size_t kMaxJsonDepth = 200;

// One level of the way from a document's top to the value being read when reading stopped.
struct JsonStep {
    // In an object: the member being read, and the "name" and "type" texts the object held
    // before it (empty when it had none yet). In an array: the element being read.
    bool inObject = false;
    std::string key;
    std::size_t index = 0;
    std::string name;
    std::string type;
};

// Why a document could not be read, for callers that name the object and field themselves.
struct JsonFault {
    // A number too large for a double (1e400): well-formed JSON, but no value the game can hold.
    bool numberTooLarge = false;
    std::string number;    // the number as written, shortened when it is very long
    std::string position;  // "line L, column C"
    std::vector<JsonStep> where;
};

// Parses a whole data file. When it is not valid JSON, nothing comes back and `why` says
// where and what: "line 12, column 7: ..." (lines and columns counted from 1, columns in
// bytes), so a maker can find the place in a generated file of thousands of lines. `fault`,
// when given, also receives the way into the document to the value that stopped the reading.
// A UTF-8 byte-order mark at the start is skipped.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& why,
                                            JsonFault* fault = nullptr);

// The way as a maker would write it: objects[2].components[0].fontSize.
std::string jsonPathText(const std::vector<JsonStep>& where, std::size_t from = 0);

// "line L, column C" of the byte at `offset` (0-based) in `text`.
std::string textPosition(std::string_view text, std::size_t offset);

// The text with every byte that is not part of well-formed UTF-8 written as \xHH, so that a
// message quoting a damaged file can always be written as JSON.
std::string escapeInvalidUtf8(std::string_view text);

}  // namespace engine
