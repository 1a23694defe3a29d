#pragma once
// Reading the room map's JSON without exceptions, shared by the picture and scene generators.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace tools::mapjson {

// The member `key` of an object, or null when `o` is no object or lacks it: the map is read
// without exceptions, so every lookup goes through here and the caller checks the type.
inline const nlohmann::json& member(const nlohmann::json& o, const std::string& key) {
    static const nlohmann::json kNull;
    if (!o.is_object()) return kNull;
    auto it = o.find(key);
    return it == o.end() ? kNull : *it;
}

// The member `key` as a number, or `fallback` when it is missing or no number.
inline double number(const nlohmann::json& o, const char* key, double fallback) {
    const nlohmann::json& v = member(o, key);
    return v.is_number() ? v.get<double>() : fallback;
}

// The member `key` as a text, or an empty one when it is missing or no text.
inline std::string textOf(const nlohmann::json& o, const char* key) {
    const nlohmann::json& v = member(o, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// Text a player reads as words, which the game sets at run time in the player's language: it
// holds a letter. Digits and symbols alone (a puzzle's "7 8 3", "8:08") are the same in every
// language and stay part of the picture.
inline bool isWords(const std::string& text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

// Reads [x, y, w, h]; false unless it is four numbers.
inline bool readRect(const nlohmann::json& v, double out[4]) {
    if (!v.is_array() || v.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<double>();
    }
    return true;
}

}  // namespace tools::mapjson
