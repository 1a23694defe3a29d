/*
 * Replaces the words, and if asked the font size, of the object's own Text once, at start, by the
 * system language. An object without a Text is left alone.
 */
#include "game/frontend/text_localizer.hpp"

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"

namespace game {

namespace {
void replace(engine::Text& text, const std::string& content, int fontSize) {
    text.text = content;
    // A Korean size of 0 changes the words and keeps the scene's size.
    if (fontSize != 0) text.fontSize = fontSize;
}
}  // namespace

void TextLocalizer::start() {
    auto* text = gameObject().getComponent<engine::Text>();
    if (!text) return;
    const std::string& language = engine().system().language;
    // The three names exclude each other, so at most one replacement happens. The string is taken
    // even when it is empty.
    if (language == "Korean") replace(*text, koreanText, koreanFontSize);
    if (language == "ChineseTraditional") replace(*text, ChineseText, ChineseFontSize);
    if (language == "Japanese") replace(*text, JapaneseText, JapaneseFontSize);
}

void TextLocalizer::describe(engine::ClassBuilder<TextLocalizer>& c) {
    c.field("JapaneseText", &TextLocalizer::JapaneseText)
        .field("JapaneseFontSize", &TextLocalizer::JapaneseFontSize)
        .field("koreanText", &TextLocalizer::koreanText)
        .field("koreanFontSize", &TextLocalizer::koreanFontSize)
        .field("ChineseText", &TextLocalizer::ChineseText)
        .field("ChineseFontSize", &TextLocalizer::ChineseFontSize);
}

}  // namespace game
