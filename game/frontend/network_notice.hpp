#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"

namespace game {

// The per-frame network check of the title, room and ending screens: offline shows the notice
// and sets game flag 0, online hides it and clears the flag.
void followNetwork(engine::Engine& engine, const engine::Ref<engine::GameObject>& notice);

}  // namespace game
