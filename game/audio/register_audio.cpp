#include "engine/world/registry.hpp"
#include "game/audio/bgm_manager.hpp"
#include "game/audio/sound_buttons.hpp"

namespace game {

// Registers the music manager and the three sound components, so that scenes can use them.
void registerAudio(engine::Registry& registry) {
    registry.add<BgmManager>();
    registry.add<SEmizu>();
    registry.add<Se_go>();
    registry.add<Se_go2>();
}

}  // namespace game
