#pragma once
// The game's four pieces of background music.
#include "tools/sounds/music.hpp"

namespace sounds::songs {

Song title();    // the title screen: gentle, a little mysterious
Song room();     // the rooms: slow and quiet, under the water and the effects
Song ending1();  // out through the door: bright, a way into the open
Song ending2();  // out through the stone passage: warm and wistful

}  // namespace sounds::songs
