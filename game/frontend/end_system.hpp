#pragma once
#include "engine/world/registry.hpp"

namespace game {

// Starts the audio source on its own object at the scene start, unless music is switched off.
class EndSystem final : public engine::Component {
  public:
    static constexpr const char* kClassName = "EndSystem";
    static void describe(engine::ClassBuilder<EndSystem>& c);

    void start() override;
};

}  // namespace game
