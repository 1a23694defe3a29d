#include "game/frontend/countries_flags.hpp"

#include <filesystem>
#include <system_error>

#ifndef RE_FLAGS_DIR
#define RE_FLAGS_DIR ""
#endif

namespace game {

namespace {
constexpr std::string_view kFlagsBelowAssets = "pictures/flags/";

bool isCountryCode(std::string_view code) {
    if (code.size() != 2) return false;
    for (char ch : code)
        if (ch < 'A' || ch > 'Z') return false;
    return true;
}
}  // namespace

const std::map<std::string, std::string>& CountriesFlags::countryCodes_NamesMapping() {
    static const std::map<std::string, std::string> mapping = [] {
        std::map<std::string, std::string> m;
        for (const auto& c : kCountries)
            m.emplace(std::string(c.code), std::string(c.name));
        return m;
    }();
    return mapping;
}

std::string_view CountriesFlags::picturesFolder() {
    return RE_FLAGS_DIR;
}

engine::Picture CountriesFlags::LoadFlag(std::string_view CountryShortCode) {
    if (!isCountryCode(CountryShortCode)) return {};
    // The pictures are named by the lower-case code: jp.png.
    std::string file(CountryShortCode);
    for (char& ch : file)
        ch = static_cast<char>(ch - 'A' + 'a');
    file += ".png";
#ifdef RE_FLAGS_SHIPPED
    // The browser build packs a flag for every country of the table and no other.
    if (!countryCodes_NamesMapping().contains(std::string(CountryShortCode))) return {};
#else
    if (picturesFolder().empty()) return {};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(picturesFolder()) / file, ec))
        return {};
#endif
    // Pictures are named below the game's data folder, where the build links the flags in.
    return engine::Picture{std::string(kFlagsBelowAssets) + file};
}

engine::Picture CountriesFlags::LoadFlag(CountriesNames name) {
    auto index = static_cast<int>(name);
    if (index < 0 || index >= kCount) return {};
    return LoadFlag(country(name).code);
}

}  // namespace game
