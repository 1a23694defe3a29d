#include "engine/registry.hpp"

namespace game {

void registerAudio(engine::Registry& /*registry*/) {}

}  // namespace game
