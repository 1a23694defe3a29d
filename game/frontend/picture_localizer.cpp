/*
 * Swaps the picture of the object's own Image once, at start, by the system language. An object
 * without an Image is left alone.
 */
#include "game/frontend/picture_localizer.hpp"

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"

namespace game {

void PictureLocalizer::start() {
    auto* image = gameObject().getComponent<engine::Image>();
    if (!image) return;
    const std::string& language = engine().system().language;
    const engine::Picture* chosen = nullptr;
    if (language == "Korean") chosen = &koreanPicture;
    if (language == "ChineseTraditional") chosen = &ChinesePicture;
    if (language == "Japanese") chosen = &JapanesePicture;
    // Both the unlisted language (no choice made) and the listed one whose picture was left empty
    // end here with the scene's picture unchanged.
    if (chosen && !chosen->empty()) image->picture = *chosen;
}

void PictureLocalizer::describe(engine::ClassBuilder<PictureLocalizer>& c) {
    c.field("JapanesePicture", &PictureLocalizer::JapanesePicture)
        .field("koreanPicture", &PictureLocalizer::koreanPicture)
        .field("ChinesePicture", &PictureLocalizer::ChinesePicture);
}

}  // namespace game
