#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The title screen: new game, continue, the privacy policy, and the no-network notice.
class MovesTitle final : public engine::Component {
  public:
    static constexpr const char* kClassName = "MovesTitle";
    static void describe(engine::ClassBuilder<MovesTitle>& c);

    engine::Ref<engine::GameObject> NetworkWindow;

    void NewScene();
    void LoadScene();
    void Load();
    void PrivacyPolicyPUSH();

    void start() override;
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }
    // The room follows the title.
    void forecastPictures(std::vector<std::string>& paths) const override;

  private:
    bool changeRunning();
};

}  // namespace game
