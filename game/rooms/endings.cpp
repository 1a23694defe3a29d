#include "game/rooms/moves.hpp"

namespace game {

void describeEndings(engine::ClassBuilder<Moves>& /*c*/) {}

}  // namespace game
