/*
 * Runs browser language tags through languageFromTag and compares the engine's language names. The
 * table fixes the rules: letter case and the choice of "-" or "_" do not matter, a script decides
 * before a region ("zh-Hant-CN" is traditional, "zh-Hans-HK" simplified), and the first part must
 * match whole, so "jav" is not Japanese.
 */
#include "engine/backends/web/language_tags.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LanguageTags, BrowserTagsReadAsTheEngineLanguages) {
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
    // The quotes in the message keep the empty tag visible when it fails.
    for (const auto& [tag, language] : cases)
        EXPECT_EQ(engine::web::languageFromTag(tag), language) << "tag \"" << tag << "\"";
}

}  // namespace
