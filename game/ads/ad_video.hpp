#pragma once
#include "engine/world/registry.hpp"

namespace game {

// A button's video advertisement, from the video SDK for players outside the consent region,
// from the engine's own service for everyone else and whenever the SDK has nothing to show.
class AdVideo final : public engine::Component {
  public:
    static constexpr const char* kClassName = "AdVideo";
    static void describe(engine::ClassBuilder<AdVideo>& c);

    void MoviePlay();

    void start() override;
};

}  // namespace game
