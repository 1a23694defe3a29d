#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The player's "show the spots" setting: off by default, the room's tappable spots are found by
// looking; on, every spot wears a soft highlight (its child "<cell>Spot<k>Mark"). The setting is
// kept in the store under "showSpots" and its button is tinted while it is on.
class SpotMarks final : public engine::Component {
  public:
    static constexpr const char* kClassName = "SpotMarks";
    static constexpr const char* kStoreKey = "showSpots";
    static void describe(engine::ClassBuilder<SpotMarks>& c);

    engine::Ref<engine::GameObject> toggleButton;

    void start() override;
    void Toggle();
    bool shown() const;

  private:
    void apply(bool on);
};

}  // namespace game
