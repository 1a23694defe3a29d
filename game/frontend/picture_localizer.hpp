#pragma once
#include "engine/core/assets.hpp"
#include "engine/world/registry.hpp"

namespace game {

// Replaces the picture of its own object for a Korean, Traditional Chinese or Japanese system
// (a picture with words in it, such as the game's name on the title); every other language
// keeps the scene's picture. An empty field keeps it too.
class PictureLocalizer final : public engine::Component {
  public:
    static constexpr const char* kClassName = "PictureLocalizer";
    static void describe(engine::ClassBuilder<PictureLocalizer>& c);

    engine::Picture JapanesePicture;
    engine::Picture koreanPicture;
    engine::Picture ChinesePicture;

    void start() override;
};

}  // namespace game
