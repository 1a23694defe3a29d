#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// A wrong try on a dial lock shows itself: beside the failure sound the lock plays, its dials
// shake and flash red for a moment, and the lock stays shut. Bound on the lock's answer button
// after the lock's own answer, it looks where the room strip stands: still at the lock's view,
// the lock did not open. The dials' digits and the game's flags are left as they are.
class DialShake final : public engine::Component {
  public:
    static constexpr const char* kClassName = "DialShake";
    static void describe(engine::ClassBuilder<DialShake>& c);

    engine::Ref<engine::GameObject> PanelRooms;
    std::vector<engine::Ref<engine::GameObject>> dials;
    int lockView = 0;      // the room view the lock's dials lie in
    float seconds = 0.6f;  // how long the dials shake
    float amplitude = 40;  // how far they swing, in the units of their view

    void Check();
    bool shaking() const { return m_until >= 0; }

    void update() override;
    double stillFor() const override { return shaking() ? 0 : kStill; }

  private:
    void settle();
    double m_start = 0, m_until = -1;
    std::vector<engine::Vec3> m_rest;
};

}  // namespace game
