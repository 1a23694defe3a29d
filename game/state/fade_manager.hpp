#pragma once
#include <memory>
#include <string>

#include "engine/core/routine.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/world/registry.hpp"
#include "game/state/scene_singleton.hpp"

namespace game {

// Every scene change: darken to black over an interval, load, brighten over the same
// interval. The black is drawn in the immediate-mode pass above everything. Survives scene
// changes, so the fader that darkened the old scene brightens the new one.
class FadeManager final : public SceneSingleton<FadeManager> {
  public:
    static constexpr const char* kClassName = "FadeManager";
    static void describe(engine::ClassBuilder<FadeManager>& c);

    // Starts the change; its first step runs before this returns.
    void LoadLevel(const std::string& scene, float interval);
    // The change itself, resumed once per frame. While a change runs, a further one is
    // refused and logged: two at once would fight over the black and load two scenes.
    engine::Routine TransScene(std::string scene, float interval);

    void awake() override;
    void onDestroy() override;
    void onGui(engine::Gui& gui) override;
    double stillFor() const override { return isFading ? 0 : kStill; }

    // For tests and the trace: the opacity and whether a change runs.
    float alpha() const { return fadeAlpha; }
    bool fading() const { return isFading; }

  private:
    std::shared_ptr<engine::Texture> blackTexture;
    float fadeAlpha = 0;
    bool isFading = false;
    bool gatesChanges = false;  // this fader answers the engine's scene-change gate
};

}  // namespace game
