#include "engine/world/registry.hpp"
#include "game/rooms/dial_locks.hpp"
#include "game/rooms/dial_shake.hpp"
#include "game/rooms/xob_amime1.hpp"

namespace game {

// Moves itself is registered with the game's state classes.
void registerRooms(engine::Registry& registry) {
    registry.add<Qivbox1Answer>();
    registry.add<Qivbox2Answer>();
    registry.add<Qivbox3Answer>();
    registry.add<XobAmime1>();
    registry.add<DialShake>();
}

}  // namespace game
