#include "engine/registry.hpp"

namespace game {

void registerAds(engine::Registry& /*registry*/) {}

}  // namespace game
