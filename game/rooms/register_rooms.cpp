#include "engine/registry.hpp"

namespace game {

void registerRooms(engine::Registry& /*registry*/) {}

}  // namespace game
