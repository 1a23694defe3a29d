/*
 * Turns an effect number into samples by looking up its recipe function in a table and calling it.
 */
#include "tools/sounds/effects.hpp"

#include <array>

#include "tools/sounds/effect_recipes.hpp"

namespace sounds {

Buffer makeEffect(int number, int rate) {
    using namespace recipes;
    using Recipe = Buffer (*)(int);
    // The position is the effect number, so order matters: index 3 is dialClick. A missing entry
    // would still compile, leaving a null pointer at the end.
    static constexpr std::array<Recipe, kEffectCount> kRecipes{
        saveChime,     pickUp,     gameStart,   dialClick,   success,     failureBuzz,
        mechanism,     lidCreak,   selectTick,  drawerSlide, buttonPop,   splash,
        gameOverSting, heavyLatch, keyUnlock,   cupboard,    buttonBlips, glassClink,
        buttonClack,   waterStops, placeObject, stoneRumble, lightStep,   buttonBoop,
        doorToOutside, cantBonk,
    };
    if (number < 0 || number >= kEffectCount) return {};
    return kRecipes[static_cast<std::size_t>(number)](rate);
}

}  // namespace sounds
