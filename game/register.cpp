/*
 * Fills the registry in a single call: registerGame adds seven shared components itself, then
 * hands the same registry to five folder functions in turn.
 */
#include "game/register.hpp"

#include "game/audio/audio_manager.hpp"
#include "game/rooms/moves.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/save_offer.hpp"
#include "game/state/store_notice.hpp"

namespace game {

// Each folder registers its own classes; see the register_*.cpp file in it.
void registerAudio(engine::Registry& registry);
// Declared here and not in a header, so a folder function whose parameters change still compiles
// and fails only at linking.
void registerRooms(engine::Registry& registry);
void registerItems(engine::Registry& registry);
void registerFrontend(engine::Registry& registry);
void registerAds(engine::Registry& registry);

void registerGame(engine::Registry& registry) {
    registry.add<FlagManager>();
    registry.add<GdManager>();
    registry.add<FadeManager>();
    registry.add<AudioManager>();
    registry.add<Moves>();
    registry.add<StoreNotice>();
    registry.add<SaveOffer>();
    registerAudio(registry);
    registerRooms(registry);
    registerItems(registry);
    registerFrontend(registry);
    registerAds(registry);
}

}  // namespace game
