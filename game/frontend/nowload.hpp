#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// Hides the loading overlay "NowLoading" once `Del_time` seconds of frames have passed.
class nowload final : public engine::Component {
  public:
    static constexpr const char* kClassName = "nowload";
    static void describe(engine::ClassBuilder<nowload>& c);

    engine::Ref<engine::GameObject> loadingImg;
    float Del_time = 0;
    float time = 0;

    void start() override;
    void update() override;
    double stillFor() const override { return time > Del_time ? kStill : Del_time - time; }
};

}  // namespace game
