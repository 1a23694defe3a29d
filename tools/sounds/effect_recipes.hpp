#pragma once
// One function per effect, named after what the player hears, and shorthands they share.
#include "tools/sounds/dsp.hpp"
#include "tools/sounds/voices.hpp"

namespace sounds::recipes {

// A struck envelope: near-instant attack, then a free decay of time constant `decay`.
inline Envelope struck(double decay, double attack = 0.001) {
    return {.attack = attack, .hold = 0.0, .decay = decay, .length = attack + decay * 6.0};
}
// A held envelope: attack, `hold` seconds at full level, then a release of `decay`.
inline Envelope held(double attack, double hold, double decay) {
    return {.attack = attack, .hold = hold, .decay = decay, .length = attack + hold + decay * 6.0};
}

// Menu, puzzle and story cues.
Buffer saveChime(int rate);      // 0
Buffer pickUp(int rate);         // 1
Buffer gameStart(int rate);      // 2
Buffer success(int rate);        // 4
Buffer failureBuzz(int rate);    // 5
Buffer selectTick(int rate);     // 8
Buffer buttonPop(int rate);      // 10
Buffer gameOverSting(int rate);  // 12
Buffer buttonBlips(int rate);    // 16
Buffer buttonClack(int rate);    // 18
Buffer buttonBoop(int rate);     // 23
Buffer cantBonk(int rate);       // 25

// Things in the rooms.
Buffer dialClick(int rate);      // 3
Buffer mechanism(int rate);      // 6
Buffer lidCreak(int rate);       // 7
Buffer drawerSlide(int rate);    // 9
Buffer splash(int rate);         // 11
Buffer heavyLatch(int rate);     // 13
Buffer keyUnlock(int rate);      // 14
Buffer cupboard(int rate);       // 15
Buffer glassClink(int rate);     // 17
Buffer waterStops(int rate);     // 19
Buffer placeObject(int rate);    // 20
Buffer stoneRumble(int rate);    // 21
Buffer lightStep(int rate);      // 22
Buffer doorToOutside(int rate);  // 24

}  // namespace sounds::recipes
