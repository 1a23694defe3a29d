#include "game/rooms/moves.hpp"

namespace game {

void describeItemRules(engine::ClassBuilder<Moves>& /*c*/) {}

}  // namespace game
