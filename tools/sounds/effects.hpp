#pragma once
// The game's numbered sound effects. The number is the one the game plays; the clip list of
// the sound-effect player holds them in this order.
#include "tools/sounds/dsp.hpp"

namespace sounds {

inline constexpr int kEffectCount = 26;

// Effect `number` (0 to kEffectCount - 1) at the given sample rate; empty for other numbers.
Buffer makeEffect(int number, int rate);

}  // namespace sounds
