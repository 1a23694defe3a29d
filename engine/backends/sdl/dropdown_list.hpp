#pragma once
// The desktop draws and scrolls the engine's own drop-down list.
#include "engine/world/dropdown_list.hpp"

namespace engine::sdl {
using engine::DropdownList;
}  // namespace engine::sdl
