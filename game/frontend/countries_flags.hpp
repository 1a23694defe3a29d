#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/assets.hpp"
#include "game/frontend/country_list.hpp"

namespace game {

// The country table of the consent-region screen and the flag pictures that go with it.
// Everything is class-wide; nothing of it changes while the game runs.
class CountriesFlags final {
  public:
    CountriesFlags() = delete;

#define RE_COUNTRY_ENUM(code, name) code,
    enum class CountriesNames : int { RE_COUNTRY_LIST(RE_COUNTRY_ENUM) };
#undef RE_COUNTRY_ENUM

    struct Country {
        std::string_view code;
        std::string_view name;
    };

#define RE_COUNTRY_ENTRY(code, name) Country{#code, name},
    static constexpr std::array kCountries{RE_COUNTRY_LIST(RE_COUNTRY_ENTRY)};
#undef RE_COUNTRY_ENTRY
    static constexpr int kCount = static_cast<int>(kCountries.size());

    static constexpr const Country& country(CountriesNames name) {
        return kCountries[static_cast<std::size_t>(name)];
    }

    // Code to display name, made at the first use.
    static const std::map<std::string, std::string>& countryCodes_NamesMapping();

    // The flag picture of a code ("JP") among the game's pictures; no picture when there is
    // none. Only two capital letters A-Z are looked up: anything else is refused before any
    // file is touched, so a code can never reach outside the flags folder.
    static engine::Picture LoadFlag(std::string_view CountryShortCode);
    static engine::Picture LoadFlag(CountriesNames name);

    // Where the flag pictures are, as the build found them; empty when it found none.
    static std::string_view picturesFolder();
};

namespace detail {
constexpr bool countriesInCodeOrder() {
    const auto& list = CountriesFlags::kCountries;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (!(list[i - 1].code < list[i].code)) return false;
    return true;
}
}  // namespace detail
static_assert(CountriesFlags::kCount == 249);
static_assert(detail::countriesInCodeOrder(),
              "the country table must be in the order of the codes");

}  // namespace game
