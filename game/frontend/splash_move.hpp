#pragma once
#include "engine/world/registry.hpp"

namespace game {

// The first scene: loads the consent answers and, two seconds later, goes on to the
// consent-region screen on a first start or to the title once the question was answered.
class splashMove final : public engine::Component {
  public:
    static constexpr const char* kClassName = "splashMove";
    static void describe(engine::ClassBuilder<splashMove>& c);

    void Go1();

    void start() override;

  private:
    // The consent screen until the question was answered, then the title.
    const char* nextScene();
};

}  // namespace game
