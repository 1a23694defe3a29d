#include "engine/registry.hpp"

namespace game {

void registerItems(engine::Registry& /*registry*/) {}

}  // namespace game
