// The country table and the lookup of flag pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/frontend/countries_flags.hpp"

namespace {

using game::CountriesFlags;
using Names = CountriesFlags::CountriesNames;

TEST(CountryTable, HoldsThe249CodesWithTheirSpacedNames) {
    const auto& list = CountriesFlags::kCountries;
    ASSERT_EQ(list.size(), 249u);
    EXPECT_EQ(list.front().code, "AD");
    EXPECT_EQ(list.back().code, "ZW");
    // The enum counts from 0 in table order, so the last of 249 entries has the value 248.
    EXPECT_EQ(static_cast<int>(Names::ZW), 248);
    // A set drops duplicates; if it still holds 249 codes after the loop, no code occurs twice.
    std::set<std::string_view> codes;
    for (const auto& c : list) {
        codes.insert(c.code);
        // Together the two checks ask for exactly one leading space, which is part of the name
        // wherever names are compared.
        EXPECT_EQ(c.name.substr(0, 1), " ") << c.code;
        EXPECT_NE(c.name.substr(1, 1), " ") << c.code;
    }
    EXPECT_EQ(codes.size(), 249u);
    struct Case {
        Names value;
        std::string_view code, name;
    };
    // CD and CG carry the same name, so a name alone does not identify a country and the lookups
    // here go by value or code.
    const Case cases[] = {
        {Names::AX, "AX", " Åland Islands"},
        {Names::CD, "CD", " Congo"},
        {Names::CG, "CG", " Congo"},
        {Names::CI, "CI", " Côte d'Ivoire"},
        {Names::GB, "GB", " United Kingdom of Great Britain"},
        {Names::JP, "JP", " Japan"},
        {Names::RE, "RE", " Réunion"},
        {Names::US, "US", " United States of America"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountriesFlags::country(c.value).code, c.code);
        EXPECT_EQ(CountriesFlags::country(c.value).name, c.name);
        EXPECT_EQ(CountriesFlags::countryCodes_NamesMapping().at(std::string(c.code)), c.name);
    }
    EXPECT_EQ(CountriesFlags::countryCodes_NamesMapping().size(), 249u);
}

TEST(LoadFlag, RefusesAnythingButTwoCapitalLetters) {
    // The cases cover wrong case, wrong length, path characters, a digit and a line break. The
    // non-ASCII letter takes two bytes, which makes that string three bytes long.
    for (const char* code :
         {"jp", "Jp", "J", "JPN", "", "..", "J/", "/J", "J1", "\xC3\x85X", "J\n"})
        EXPECT_TRUE(CountriesFlags::LoadFlag(code).empty()) << '"' << code << '"';
    // 249 is one past the last value and -1 one before the first. The cast lets both through, so
    // LoadFlag has to check the range itself.
    EXPECT_TRUE(CountriesFlags::LoadFlag(static_cast<Names>(249)).empty());
    EXPECT_TRUE(CountriesFlags::LoadFlag(static_cast<Names>(-1)).empty());
}

TEST(LoadFlag, FindsEveryCountrysPictureAndNothingForAnUnknownCode) {
    if (CountriesFlags::picturesFolder().empty()) GTEST_SKIP() << "no flag pictures installed";
    for (const auto& c : CountriesFlags::kCountries) {
        auto picture = CountriesFlags::LoadFlag(c.code);
        ASSERT_FALSE(picture.empty()) << c.code;
        // Named below the data folder, as the drawing backends take pictures.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::path(RE_ASSETS_DIR) / picture.path))
            << picture.path;
    }
    EXPECT_EQ(CountriesFlags::LoadFlag(Names::JP), CountriesFlags::LoadFlag("JP"));
    // XX has the right form, so it gets past the letter check and fails at the picture instead.
    EXPECT_TRUE(CountriesFlags::LoadFlag("XX").empty()) << "a missing picture is no picture";
}

}  // namespace
