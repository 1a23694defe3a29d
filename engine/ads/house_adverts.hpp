#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"

namespace engine::ads {

// One of the house's own advertisements: its pictures (drawn by the pictures tool), the colour
// round them and its line in each language ("en", "ja", "ko", "zh").
struct HouseAdvert {
    std::string name;
    std::string banner;      // a square picture at the banner's start
    std::string fullScreen;  // an upright picture for interstitials and videos
    Color colour{0.16f, 0.18f, 0.22f, 1};
    std::map<std::string, std::string> line;
};

// What the house network shows: its advertisements, taken in turn, and the mark that tells the
// player an advertisement is one, in each language.
struct HouseAdverts {
    std::vector<HouseAdvert> adverts;
    std::map<std::string, std::string> mark;

    // The text for a language code, English when the language has none.
    static const std::string& inLanguage(const std::map<std::string, std::string>& texts,
                                         const std::string& code);
};

// The adverts of a settings section: {"mark": {...}, "adverts": [{"name", "colour", "icons",
// "line"}, ...]}; each advert's pictures are pictures/ads/NAME_banner.png and
// NAME_full.png. False with `why` naming the field at fault.
bool parseHouseAdverts(const nlohmann::json& section, HouseAdverts& out, std::string& why);

}  // namespace engine::ads
