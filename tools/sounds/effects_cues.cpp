// Cues of menus, puzzles and story moments: pitched, short and friendly, except where the game
// has to say no.
#include "tools/sounds/effect_recipes.hpp"
#include "tools/sounds/sketch.hpp"

namespace sounds::recipes {

// Menu save: a soft rising fifth on wooden bars, "it is kept", rounder and lower than the
// bells of an opened lock.
Buffer saveChime(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = noteHz(79), .env = struck(0.09), .partials = timbre::marimba()});
    s.add(0.09, Tone{.freq = noteHz(86), .env = struck(0.16), .partials = timbre::marimba()});
    s.add(
        0.09,
        Tone{.freq = noteHz(79), .env = struck(0.12), .gain = 0.35, .partials = timbre::marimba()});
    return s.finish(0.55);
}

// Into the inventory: three quick notes climbing, each with a little upward flick.
Buffer pickUp(int rate) {
    Sketch s(rate);
    const double notes[] = {81, 85, 88};
    for (int i = 0; i < 3; ++i) {
        const double f = noteHz(notes[i]);
        s.add(0.055 * i, Tone{.freq = f * 0.94,
                              .glideTo = f,
                              .glide = 0.012,
                              .env = struck(i == 2 ? 0.09 : 0.045),
                              .gain = i == 2 ? 1.0 : 0.8,
                              .partials = timbre::pluck()});
    }
    return s.finish(0.6);
}

// New game or continue: a warm arpeggio sweeping up two octaves, with a breath of air behind.
Buffer gameStart(int rate) {
    Sketch s(rate);
    const double notes[] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i)
        s.add(0.07 * i, Tone{.freq = noteHz(notes[i]),
                             .env = struck(i == 5 ? 0.22 : 0.14, 0.004),
                             .gain = 0.7 + 0.06 * i,
                             .partials = timbre::piano()});
    s.add(0.0, Noise{.env = {.attack = 0.3, .hold = 0.05, .decay = 0.2, .length = 0.9},
                     .filter = Filter::Bandpass,
                     .freq = 1500,
                     .freqTo = 6000,
                     .q = 0.8,
                     .gain = 0.25,
                     .seed = 2});
    return s.finish(0.7);
}

// A lock opens: two bright chords, the second higher, ringing out.
Buffer success(int rate) {
    Sketch s(rate);
    for (double m : {84.0, 88.0})
        s.add(
            0.0,
            Tone{.freq = noteHz(m), .env = struck(0.12), .gain = 0.8, .partials = timbre::bell()});
    for (double m : {91.0, 96.0})
        s.add(0.13, Tone{.freq = noteHz(m), .env = struck(0.16), .partials = timbre::bell()});
    return s.finish(0.65);
}

// A wrong combination: two low, hollow buzzes, the second lower.
Buffer failureBuzz(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 131, .env = held(0.006, 0.12, 0.015), .partials = timbre::square()});
    s.add(0.19, Tone{.freq = 117, .env = held(0.006, 0.16, 0.02), .partials = timbre::square()});
    return s.finish(0.35);
}

// Slots and windows: the lightest tick the player can still hear.
Buffer selectTick(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 1850, .env = struck(0.011), .partials = {{1, 1, 1}, {2, 0.2, 0.5}}});
    s.add(0.0, Noise{.env = struck(0.002),
                     .filter = Filter::Highpass,
                     .freq = 4500,
                     .gain = 0.4,
                     .seed = 8});
    return s.finish(0.45);
}

// A round button: a pop dropping an octave.
Buffer buttonPop(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 640, .glideTo = 320, .glide = 0.05, .env = struck(0.03)});
    return s.finish(0.5);
}

// The game is over: four falling brass notes, the last one long and wavering, over a low drone.
Buffer gameOverSting(int rate) {
    Sketch s(rate);
    const double notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        s.add(0.3 * i, Tone{.freq = noteHz(notes[i]),
                            .env = held(0.03, 0.18, 0.05),
                            .partials = timbre::brass()});
    s.add(0.9, Tone{.freq = noteHz(64),
                    .env = held(0.03, 0.3, 0.1),
                    .vibrato = 0.35,
                    .vibratoRate = 5.5,
                    .partials = timbre::brass()});
    s.add(0.9, Tone{.freq = noteHz(40),
                    .env = held(0.05, 0.28, 0.1),
                    .gain = 0.6,
                    .partials = timbre::pad()});
    return s.finish(0.55);
}

// A second kind of button: two quick blips, a fifth apart.
Buffer buttonBlips(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 1000, .env = struck(0.018), .partials = {{1, 1, 1}, {3, 0.1, 1}}});
    s.add(0.06, Tone{.freq = 1500, .env = struck(0.022), .partials = {{1, 1, 1}, {3, 0.1, 1}}});
    return s.finish(0.5);
}

// A switch: click going down, clack coming up.
Buffer buttonClack(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = struck(0.004), .freq = 1500, .q = 5, .gain = 1, .seed = 18});
    s.add(0.0, Tone{.freq = 780, .env = struck(0.01), .gain = 0.3, .partials = timbre::wood()});
    s.add(0.055, Noise{.env = struck(0.004), .freq = 2300, .q = 5, .gain = 0.8, .seed = 19});
    s.add(0.055,
          Tone{.freq = 1150, .env = struck(0.008), .gain = 0.25, .partials = timbre::wood()});
    return s.finish(0.5);
}

// A soft button: a low boop rising a fourth.
Buffer buttonBoop(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 330,
                    .glideTo = 440,
                    .glide = 0.04,
                    .env = struck(0.045, 0.004),
                    .partials = {{1, 1, 1}, {2, 0.25, 0.7}}});
    return s.finish(0.5);
}

// Nothing happens here: a dull two-step bonk, falling.
Buffer cantBonk(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 270,
                    .glideTo = 190,
                    .glide = 0.07,
                    .env = struck(0.07),
                    .partials = {{1, 1, 1}, {2.1, 0.3, 0.5}}});
    s.add(0.14, Tone{.freq = 205,
                     .glideTo = 140,
                     .glide = 0.09,
                     .env = struck(0.09),
                     .partials = {{1, 1, 1}, {2.1, 0.3, 0.5}}});
    return s.finish(0.6);
}

}  // namespace sounds::recipes
