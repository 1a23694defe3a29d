#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The quit dialog that the Android back key brings up.
class Daiarogu final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Daiarogu";
    static void describe(engine::ClassBuilder<Daiarogu>& c);

    engine::Ref<engine::GameObject> End1;

    void PushYes();
    void PushNo();

    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }
};

}  // namespace game
