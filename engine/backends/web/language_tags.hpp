#pragma once
#include <string>
#include <string_view>

namespace engine::web {

// The engine's language name for a browser language tag (navigator.language: "ja-JP",
// "zh-Hant-TW", "en"), "Unknown" for a tag it does not know.
std::string languageFromTag(std::string_view tag);

}  // namespace engine::web
