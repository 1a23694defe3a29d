#include "game/rooms/moves.hpp"

namespace game {

void describeConditionalMoves(engine::ClassBuilder<Moves>& /*c*/) {}

}  // namespace game
