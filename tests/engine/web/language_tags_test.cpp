/*
 * Runs two readings of a locale tag against tables: the language name from languageFromTag and the
 * region code from regionOfTag. The rows are independent of each other, and a mismatch reports its
 * tag without stopping the loop.
 */
#include "engine/backends/web/language_tags.hpp"

#include <gtest/gtest.h>

#include "engine/core/platform.hpp"

namespace {

TEST(LanguageTags, BrowserTagsReadAsTheEngineLanguages) {
    // For Chinese the script subtag outranks the region: zh-Hant-CN is traditional and zh-Hans-HK
    // simplified. Without a script, TW and HK mean traditional. The primary subtag has to match
    // whole, so jav is not taken for ja.
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "Japanese"},
        {"ja-JP", "Japanese"},
        {"ko-KR", "Korean"},
        {"zh-TW", "ChineseTraditional"},
        {"zh-HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},
        {"zh_TW", "ChineseTraditional"},
        {"zh", "ChineseSimplified"},
        {"zh-CN", "ChineseSimplified"},
        {"zh-Hans-HK", "ChineseSimplified"},
        {"zh-SG", "ChineseSimplified"},
        {"ru-RU", "Russian"},
        {"en", "English"},
        {"en-US", "English"},
        {"EN-gb", "English"},
        {"de-AT", "German"},
        {"fr-CA", "French"},
        {"pt-BR", "Portuguese"},
        {"nb-NO", "Norwegian"},
        {"iw", "Hebrew"},
        {"", "Unknown"},
        {"x-klingon", "Unknown"},
        {"jav", "Unknown"},
    };
    for (const auto& [tag, language] : cases)
        EXPECT_EQ(engine::web::languageFromTag(tag), language) << "tag \"" << tag << "\"";
}

// The device's region, which the country list opens at: the tag's two-letter subtag.
TEST(LanguageTags, TheRegionIsTheTagsTwoLetterSubtag) {
    // Regions come back in capitals whatever the tag's case (zh_tw gives TW), and an encoding or @
    // suffix is not read as one.
    const std::pair<const char*, const char*> cases[] = {
        {"ja-JP", "JP"},       {"zh-Hant-TW", "TW"}, {"zh_tw", "TW"},      {"en-gb", "GB"},
        {"ja_JP.UTF-8", "JP"}, {"de_AT@euro", "AT"}, {"ja", ""},           {"", ""},
        {"es-419", ""},        {"zh-Hant", ""},      {"sr-Latn-RS", "RS"}, {"C.UTF-8", ""},
    };
    for (const auto& [tag, region] : cases)
        EXPECT_EQ(engine::regionOfTag(tag), region) << "tag \"" << tag << "\"";
}

}  // namespace
