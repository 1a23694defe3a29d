#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The return-to-title dialog: jumps onto the screen, then either fades to the title (the
// banners hidden) or jumps off again.
class TitleDaiarogu final : public engine::Component {
  public:
    static constexpr const char* kClassName = "TitleDaiarogu";
    static void describe(engine::ClassBuilder<TitleDaiarogu>& c);

    engine::Ref<engine::GameObject> Title1;

    void TitleBotton();
    void PushYesBot();
    void PushNoBot();
};

}  // namespace game
