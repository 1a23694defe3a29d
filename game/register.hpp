#pragma once
#include "engine/world/registry.hpp"

namespace game {

// Makes every component class of the game known to the scenes.
void registerGame(engine::Registry& registry);

}  // namespace game
