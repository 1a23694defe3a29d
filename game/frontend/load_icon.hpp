#pragma once
#include "engine/world/registry.hpp"

namespace game {

// Turns its object at 80 degrees a second, for as long as the scene runs.
class load_icon final : public engine::Component {
  public:
    static constexpr const char* kClassName = "load_icon";
    static void describe(engine::ClassBuilder<load_icon>& c);

    float rotateAngle = 0;
    int rotateSpeed = 80;

    void start() override;
    void update() override;
};

}  // namespace game
