#pragma once
#include <string>

#include "engine/world/registry.hpp"

namespace game {

// Replaces the text of its own object for a Korean, Traditional Chinese or Japanese system;
// every other language keeps the scene's text.
class TextLocalizer final : public engine::Component {
  public:
    static constexpr const char* kClassName = "TextLocalizer";
    static void describe(engine::ClassBuilder<TextLocalizer>& c);

    std::string JapaneseText;
    int JapaneseFontSize = 0;  // 0 keeps the text's size
    std::string koreanText;
    int koreanFontSize = 0;
    std::string ChineseText;
    int ChineseFontSize = 0;

    void start() override;
};

}  // namespace game
