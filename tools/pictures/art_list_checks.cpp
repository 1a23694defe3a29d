// Checks of what the art list and the props ask of the illustrated style: drawn kinds it knows,
// labels only on writing, and colours that carry a pattern of their own.
#include "tools/pictures/illustration.hpp"

#include "tools/common/map_json.hpp"
#include "tools/pictures/things_art.hpp"

#include <algorithm>
#include <map>

namespace pictures {

using nlohmann::json;
using tools::mapjson::textOf;

// The size is 38% of the prop's height, held between 14 and 40: a height of 50 gives 19, 30 gives
// 14 and 200 gives 40. A label holding a digit or one of + - = # % is then raised to at least
// kClueCanvasPixels; this comes after the clamp, so the limit of 40 does not hold it back.
double writingSize(const std::string& label, double height) {
    double size = std::clamp(height * 0.38, 14.0, 40.0);
    // Digits and symbols a puzzle may need stay readable on a phone.
    bool clue = label.find_first_of("0123456789+-=#%") != std::string::npos;
    return clue ? std::max(size, kClueCanvasPixels) : size;
}

// Names must match exactly, case included. Both versions of drawnKindProblems report a kind that
// is in neither this table nor paint::thingKinds(), so a new kind has to be entered in one of the
// two before the map or the art list can use it.
bool isDrawnKind(const std::string& kind) {
    static const char* const kFurniture[] = {
        "door",    "lockers",      "locker",     "bench",  "bath",   "mural", "bamboo",
        "gate",    "stonelantern", "stonebasin", "chair",  "scale",  "shelf", "wardrobe",
        "drawers", "counter",      "boiler",     "fridge", "stairs", "safe",  "sofa"};
    for (const char* k : kFurniture)
        if (kind == k) return true;
    const auto& things = paint::thingKinds();
    return std::find(things.begin(), things.end(), kind) != things.end();
}

std::vector<std::string> drawnKindProblems(const json& art) {
    std::vector<std::string> out;
    const json& props = member(art, "props");
    if (!props.is_object()) return out;
    // A value that is no text reaches isDrawnKind as an empty name and is reported like an unknown
    // kind. The contains() test keeps a field that is simply absent from being reported the same
    // way.
    for (auto& [name, entry] : props.items())
        for (const char* field : {"draw", "closeup", "writing"})
            if (std::string kind = textOf(entry, field);
                entry.contains(field) && !isDrawnKind(kind))
                out.push_back("art.json, prop \"" + name + "\": \"" + field +
                              "\": no drawn thing \"" + kind + "\"");
    return out;
}

std::vector<std::string> drawnKindProblems(const json& props, const std::string& where) {
    std::vector<std::string> out;
    if (!props.is_array()) return out;
    for (std::size_t i = 0; i < props.size(); ++i)
        if (const json& p = props[i];
            p.is_object() && p.contains("draw") && !isDrawnKind(textOf(p, "draw")))
            out.push_back(where + ", prop " + std::to_string(i) + ": \"draw\": no drawn thing \"" +
                          textOf(p, "draw") + "\"");
    return out;
}

// The mere presence of "label" counts, even with an empty text. A prop without "kind" is reported
// too, since textOf then gives an empty text, which differs from "writing".
std::vector<std::string> labelProblems(const json& props, const std::string& where) {
    std::vector<std::string> out;
    if (!props.is_array()) return out;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const json& p = props[i];
        if (!p.is_object() || !p.contains("label")) continue;
        if (textOf(p, "kind") == "writing") continue;
        out.push_back(where + ", prop " + std::to_string(i) + " (\"" + textOf(p, "name") +
                      "\"): \"label\" is only for props of kind \"writing\"");
    }
    return out;
}

namespace {
const std::pair<const char*, ColourPattern> kColourPatterns[] = {
    {"solid", ColourPattern::Solid},
    {"stripes", ColourPattern::Stripes},
    {"dots", ColourPattern::Dots},
    {"outline", ColourPattern::Outline}};
}  // namespace

// Writes `out` only on a match; after false it holds whatever it held before, so test the result
// first.
bool colourPatternOf(const std::string& name, ColourPattern& out) {
    for (auto& [n, p] : kColourPatterns)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

bool isColourful(Rgb c) {
    double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // Testing the brightness first also keeps black from dividing by zero. The second test is the
    // spread relative to the brightest channel: (0.8, 0.4, 0.4) gives 0.5 and counts, (0.8, 0.6,
    // 0.6) gives 0.25 and does not.
    return hi > 0.25 && (hi - lo) / hi > 0.35;
}

std::vector<std::string> colourClueProblems(const json& props, const Palette& palette,
                                            const json& art, const std::string& where) {
    std::vector<std::string> out;
    if (!props.is_array()) return out;
    const json& patterns = member(art, "colourPatterns");
    std::map<std::string, std::string> colourOfPattern;
    for (std::size_t i = 0; i < props.size(); ++i) {
        const json& p = props[i];
        if (!p.is_object() || !p.contains("text")) continue;
        std::string fill = textOf(p, "fill");
        // The grey passed along with the fill is itself not colourful, its 0.15 being below the
        // 0.25 that isColourful asks for.
        if (!isColourful(palette.get(member(p, "fill"), Rgb{0.15, 0.15, 0.15}))) continue;
        std::string name = textOf(patterns, fill.c_str());
        ColourPattern pattern;
        std::string prop =
            where + ", prop " + std::to_string(i) + " (\"" + textOf(p, "text") + "\")";
        if (name.empty()) {
            out.push_back(prop + ": the colour \"" + fill +
                          "\" has no pattern in art.json's colourPatterns");
            continue;
        }
        if (!colourPatternOf(name, pattern)) {
            out.push_back(prop + ": art.json's colourPatterns give \"" + fill +
                          "\" the unknown pattern \"" + name + "\"");
            continue;
        }
        // The first colour to use a pattern keeps it, and later ones are compared with that one:
        // "red" then "blue" on "dots" is a problem, "red" twice is not. Colours are compared by
        // their names in the map, and the table lasts for one call, so clashes between two prop
        // lists go unnoticed here.
        auto [it, fresh] = colourOfPattern.emplace(name, fill);
        if (!fresh && it->second != fill)
            out.push_back(prop + ": \"" + fill + "\" and \"" + it->second +
                          "\" share the pattern \"" + name + "\"");
    }
    return out;
}

}  // namespace pictures
