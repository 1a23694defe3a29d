/*
 * Turns the advertisement section of the settings into HouseAdverts and picks texts by language.
 * Parsing stops at the first fault and names its place in why; out may then be partly filled, so
 * it is meant for use only after a true result. An absent field is replaced by a null JSON value,
 * so it fails the same check, with the same message, as one of the wrong type.
 */
#include "engine/ads/house_adverts.hpp"

namespace engine::ads {

using nlohmann::json;

namespace {
bool texts(const json& v, std::map<std::string, std::string>& out, const std::string& where,
           std::string& why) {
    // English is required because inLanguage falls back on it. A number under "ja" in the mark
    // gives "mark.ja: expected a text".
    if (!v.is_object() || !v.contains("en")) {
        why = where + ": expected an object of texts by language with at least \"en\"";
        return false;
    }
    for (auto& [code, text] : v.items()) {
        if (!text.is_string()) {
            why = where + "." + code + ": expected a text";
            return false;
        }
        out[code] = text.get<std::string>();
    }
    return true;
}
}  // namespace

const std::string& HouseAdverts::inLanguage(const std::map<std::string, std::string>& texts,
                                            const std::string& code) {
    // The result is a reference into the caller's map or to this static empty string, so the map
    // must outlive its use.
    static const std::string kNone;
    auto it = texts.find(code);
    if (it == texts.end()) it = texts.find("en");
    return it == texts.end() ? kNone : it->second;
}

bool parseHouseAdverts(const json& section, HouseAdverts& out, std::string& why) {
    out = HouseAdverts{};
    if (!section.is_object()) {
        why = "expected an object";
        return false;
    }
    // The contains test is needed because [] on a const JSON object must not be given an absent
    // key.
    if (!texts(section.contains("mark") ? section["mark"] : json(), out.mark, "mark", why))
        return false;
    const json list = section.contains("adverts") ? section["adverts"] : json();
    if (!list.is_array() || list.empty()) {
        why = "adverts: expected a list of advertisements";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& a = list[i];
        // Messages use the index, as in adverts[2], until the name is known, and the name from
        // then on.
        std::string where = "adverts[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
            a["name"].get<std::string>().empty()) {
            why = where + ".name: expected a name";
            return false;
        }
        HouseAdvert advert;
        advert.name = a["name"].get<std::string>();
        where = "adverts \"" + advert.name + "\"";
        // The name becomes part of the picture paths; whether the files exist is not checked here.
        advert.banner = "pictures/ads/" + advert.name + "_banner.png";
        advert.fullScreen = "pictures/ads/" + advert.name + "_full.png";
        const json colour = a.contains("colour") ? a["colour"] : json();
        if (!colour.is_array() || colour.size() != 3) {
            why = where + ".colour: expected [red, green, blue] from 0 to 1";
            return false;
        }
        std::array<float, 3> c{};
        for (std::size_t k = 0; k < 3; ++k) {
            // Both ends are allowed: [0, 0.5, 1] passes and gets alpha 1, while 1.2 is refused.
            if (!colour[k].is_number() || colour[k].get<double>() < 0 ||
                colour[k].get<double>() > 1) {
                why = where + ".colour: expected [red, green, blue] from 0 to 1";
                return false;
            }
            c[k] = colour[k].get<float>();
        }
        advert.colour = Color{c[0], c[1], c[2], 1};
        if (!texts(a.contains("line") ? a["line"] : json(), advert.line, where + ".line", why))
            return false;
        out.adverts.push_back(std::move(advert));
    }
    return true;
}

}  // namespace engine::ads
