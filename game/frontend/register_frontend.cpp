#include "engine/registry.hpp"

namespace game {

void registerFrontend(engine::Registry& /*registry*/) {}

}  // namespace game
