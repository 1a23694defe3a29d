#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The scripted event of one spot: when the room is ready for it, two sounds, view 25, and on
// timers two boxes vanish and view 19 follows; otherwise the same spot ends the game. The
// later steps are the engine's delayed calls by name, so they run even if the player walks
// away meanwhile, and die with the scene.
class XobAmime1 final : public engine::Component {
  public:
    static constexpr const char* kClassName = "XobAmime1";
    static void describe(engine::ClassBuilder<XobAmime1>& c);

    engine::Ref<engine::GameObject> PanelRooms;
    engine::Ref<engine::GameObject> Box1;
    engine::Ref<engine::GameObject> Box2;
    engine::Ref<engine::GameObject> GAMEOVER1;

    void Anime1();
    void mo1();
    void mo2();
    void mo3();
    void STAGE025();
    void STAGE019();
    void GameOver();
    void Save();
};

}  // namespace game
