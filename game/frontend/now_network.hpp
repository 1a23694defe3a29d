#pragma once
#include "engine/world/registry.hpp"

namespace game {

// Blinks the image "on1" while the device is offline (game flag 0): one step per interval.
// Online, the light is out.
class NowNetwork final : public engine::Component {
  public:
    static constexpr const char* kClassName = "NowNetwork";
    static void describe(engine::ClassBuilder<NowNetwork>& c);

    float nextTime = 0;
    float interval = 1;

    void start() override;
    void update() override;
    double stillFor() const override;
};

}  // namespace game
