#pragma once
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#include "game/state/scene_singleton.hpp"

namespace game {

// Plays every numbered sound effect of the game; survives scene changes.
class AudioManager final : public SceneSingleton<AudioManager> {
  public:
    static constexpr const char* kClassName = "AudioManager";
    static void describe(engine::ClassBuilder<AudioManager>& c);

    engine::Ref<engine::AudioSource> AudioSource_SE;
    std::vector<engine::AudioClip> clip;  // the effect number is the index
    bool se = true;

    // Plays clip `soundNumber` once over whatever plays; a number outside the list plays
    // nothing.
    void PlaySE(int soundNumber);

    void awake() override;
};

// The usual way in: plays the effect when there is an AudioManager (otherwise Instance logs).
void playSE(engine::Engine& engine, int soundNumber);

}  // namespace game
