#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#include "game/state/scene_singleton.hpp"

namespace game {

// A scene's music, switched by the player's music-off flag (game flag 149), which follows the
// player from scene to scene; the volume slider and its sliding window. Lives and dies with
// its scene.
class BgmManager final : public SceneSingleton<BgmManager> {
  public:
    static constexpr const char* kClassName = "BgmManager";
    static void describe(engine::ClassBuilder<BgmManager>& c);

    engine::Ref<engine::GameObject> BgmWindow;
    engine::Ref<engine::AudioSource> AudioSource_BGM;
    engine::Ref<engine::Slider> slider3;
    // The menu's two sides of the music switch; the one in force is shown selected.
    engine::Ref<engine::Button> MusicOnButton;
    engine::Ref<engine::Button> MusicOffButton;

    void BgmPlay();
    void BgmStop();
    void SetVolume(float vol);
    void click_slider();
    void OpenBgmWindow();
    void CloseBgmWindow();

    void start() override;

  private:
    void showSwitch(bool off);
};

}  // namespace game
