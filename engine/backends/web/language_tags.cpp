/*
 * Turns a browser's language tag into the engine's language name, going by the first subtag in
 * lower case. Chinese is settled first, since its later subtags choose between two names; then
 * come two older codes and last the table.
 */
#include "engine/backends/web/language_tags.hpp"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace engine::web {

namespace {

// Subtags in lower case: "zh-Hant_TW" becomes {"zh", "hant", "tw"}.
std::vector<std::string> subtags(std::string_view tag) {
    // Starts with one empty part, so that front() is valid even for an empty tag.
    std::vector<std::string> parts(1);
    for (char ch : tag) {
        if (ch == '-' || ch == '_') {
            parts.emplace_back();
            continue;
        }
        // tolower() is undefined for negative values, which a plain char outside ASCII can have.
        parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return parts;
}

// The size must match the entries: a spare empty pair would match an empty tag and return an empty
// name instead of "Unknown".
constexpr std::array<std::pair<std::string_view, std::string_view>, 38> kLanguages{{
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},   {"cs", "Czech"},     {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},    {"de", "German"},    {"el", "Greek"},
    {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},
    {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},    {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},   {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},   {"sv", "Swedish"},   {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},
}};

}  // namespace

std::string languageFromTag(std::string_view tag) {
    const auto parts = subtags(tag);
    const std::string& primary = parts.front();
    if (primary == "zh") {
        // Traditional script by name, or by the regions that write it when no script is named.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
                return "ChineseTraditional";
            // A named script outweighs the region after it: "zh-Hans-HK" stops here and is
            // simplified, while "zh-HK" is traditional.
            if (parts[i] == "hans") break;
        }
        return "ChineseSimplified";
    }
    if (primary == "iw") return "Hebrew";  // the old code some browsers still report
    if (primary == "in") return "Indonesian";
    // Codes must match whole, so "en-GB" finds "en" but "eng" finds nothing.
    for (const auto& [code, name] : kLanguages)
        if (primary == code) return std::string(name);
    return "Unknown";
}

}  // namespace engine::web
