// Sounds of the rooms themselves: wood, metal, stone, glass and water.
#include "tools/sounds/effect_recipes.hpp"
#include "tools/sounds/rng.hpp"
#include "tools/sounds/sketch.hpp"

namespace sounds::recipes {

namespace {

// A hard, small contact: a burst of noise ringing at `freq`, with a struck partial under it.
void click(Sketch& s, double at, double freq, double gain, std::uint64_t seed,
           const Timbre& body = timbre::metal()) {
    s.add(at, Noise{.env = struck(0.003), .freq = freq * 1.6, .q = 4, .gain = gain, .seed = seed});
    s.add(at, Tone{.freq = freq, .env = struck(0.012), .gain = 0.35 * gain, .partials = body});
}

// Something heavy meeting the floor: a falling low tone and a puff of dark noise.
void thud(Sketch& s, double at, double freq, double decay, double gain, std::uint64_t seed) {
    s.add(at, Tone{.freq = freq,
                   .glideTo = freq * 0.65,
                   .glide = decay * 1.5,
                   .env = struck(decay, 0.002),
                   .gain = gain,
                   .partials = {{1, 1, 1}, {2, 0.3, 0.5}}});
    s.add(at, Noise{.env = struck(decay * 0.5),
                    .filter = Filter::Lowpass,
                    .freq = 500,
                    .gain = 1.4 * gain,
                    .brown = true,
                    .seed = seed});
}

// A drop of water: a short sine whose pitch jumps up as the bubble closes.
void bubble(Sketch& s, double at, double freq, double gain) {
    s.add(at, Tone{.freq = freq,
                   .glideTo = freq * 2.0,
                   .glide = 0.02,
                   .env = struck(0.018),
                   .gain = gain});
}

}  // namespace

// A dial turns one step: a sharp detent click and its faint rebound.
Buffer dialClick(int rate) {
    Sketch s(rate);
    click(s, 0.0, 2100, 1.0, 31);
    click(s, 0.018, 2600, 0.35, 32);
    return s.finish(0.6);
}

// A mechanism gives: a ratchet of clicks, then the clunk of a bolt.
Buffer mechanism(int rate) {
    Sketch s(rate);
    for (int i = 0; i < 5; ++i)
        click(s, 0.035 * i, 1500 + 60 * i, 0.55, 60 + static_cast<std::uint64_t>(i));
    thud(s, 0.2, 95, 0.07, 1.0, 66);
    click(s, 0.2, 900, 0.6, 67);
    return s.finish(0.7);
}

// A lid lifts on an old hinge.
Buffer lidCreak(int rate) {
    Sketch s(rate);
    s.add(0.0, Creak{.length = 0.55, .rateFrom = 35, .rateTo = 95, .body = 650, .seed = 71});
    s.add(0.0, Tone{.freq = 300, .env = struck(0.02), .gain = 0.25, .partials = timbre::wood()});
    return s.finish(0.6);
}

// A drawer rolls out on its runners and stops against its catch.
Buffer drawerSlide(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = held(0.03, 0.2, 0.04),
                     .freq = 850,
                     .freqTo = 1400,
                     .q = 1.4,
                     .tremolo = 0.5,
                     .tremoloRate = 23,
                     .seed = 91});
    thud(s, 0.27, 150, 0.04, 0.5, 92);
    click(s, 0.27, 700, 0.3, 93, timbre::wood());
    return s.finish(0.6);
}

// Water thrown or spilled: a bright splash darkening fast, a plunge, then a few bubbles.
Buffer splash(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = struck(0.12, 0.006),
                     .filter = Filter::Lowpass,
                     .freq = 5000,
                     .freqTo = 500,
                     .gain = 1.0,
                     .seed = 111});
    s.add(0.0, Tone{.freq = 190, .glideTo = 90, .glide = 0.1, .env = struck(0.07), .gain = 0.5});
    Rng rng(112);
    for (double at : {0.09, 0.15, 0.21, 0.28, 0.34, 0.42})
        bubble(s, at, rng.between(450, 1100), rng.between(0.15, 0.3));
    return s.finish(0.7);
}

// A heavy latch drops and a heavy door settles.
Buffer heavyLatch(int rate) {
    Sketch s(rate);
    click(s, 0.0, 1200, 1.0, 131);
    s.add(0.0, Tone{.freq = 1200, .env = struck(0.03), .gain = 0.2, .partials = timbre::metal()});
    thud(s, 0.06, 72, 0.16, 1.0, 132);
    return s.finish(0.75);
}

// A key slides in, turns, and the bolt snaps back.
Buffer keyUnlock(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = held(0.02, 0.1, 0.02),
                     .freq = 3000,
                     .freqTo = 4500,
                     .q = 2,
                     .gain = 0.35,
                     .seed = 141});
    click(s, 0.17, 2600, 0.6, 142);
    s.add(0.19, Noise{.env = held(0.01, 0.09, 0.02),
                      .freq = 2200,
                      .freqTo = 1800,
                      .q = 2,
                      .gain = 0.25,
                      .seed = 143});
    click(s, 0.31, 1500, 1.0, 144);
    s.add(0.31, Tone{.freq = 1500, .env = struck(0.04), .gain = 0.15, .partials = timbre::metal()});
    return s.finish(0.65);
}

// A cupboard door: the knock of the wood, a short groan of the hinge, the door against its stop.
Buffer cupboard(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 230, .env = struck(0.045), .partials = timbre::wood()});
    s.add(0.04, Creak{.length = 0.26,
                      .rateFrom = 60,
                      .rateTo = 110,
                      .body = 520,
                      .q = 7,
                      .gain = 0.6,
                      .seed = 151});
    s.add(0.33, Tone{.freq = 180, .env = struck(0.035), .gain = 0.7, .partials = timbre::wood()});
    return s.finish(0.65);
}

// A glass bottle: two clinks, the second one lighter, and the body's dull note under them.
Buffer glassClink(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 2200, .env = struck(0.12), .partials = timbre::glass()});
    s.add(0.0, Tone{.freq = 620, .env = struck(0.05), .gain = 0.3, .partials = timbre::wood()});
    s.add(0.11, Tone{.freq = 2650, .env = struck(0.12), .gain = 0.55, .partials = timbre::glass()});
    return s.finish(0.6);
}

// The water runs dry: a trickle thinning out, then one last drop.
Buffer waterStops(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = {.attack = 0.02, .hold = 0.1, .decay = 0.14, .length = 0.55},
                     .freq = 1300,
                     .q = 1.2,
                     .gain = 0.5,
                     .tremolo = 0.6,
                     .tremoloRate = 17,
                     .seed = 191});
    Rng rng(192);
    double at = 0.0;
    for (int i = 0; i < 12; ++i) {
        bubble(s, at, rng.between(600, 1400), 0.35 * (1.0 - i / 13.0));
        at += 0.025 + 0.001 * i * i * rng.between(0.6, 1.0);
    }
    bubble(s, at + 0.12, 950, 0.45);
    return s.finish(0.6);
}

// An object set down on a surface: a soft knock and a small second contact.
Buffer placeObject(int rate) {
    Sketch s(rate);
    s.add(0.0, Tone{.freq = 165,
                    .glideTo = 125,
                    .glide = 0.03,
                    .env = struck(0.035),
                    .partials = timbre::wood()});
    s.add(0.0, Noise{.env = struck(0.012),
                     .filter = Filter::Lowpass,
                     .freq = 1400,
                     .gain = 0.9,
                     .seed = 201});
    s.add(0.045, Tone{.freq = 410, .env = struck(0.015), .gain = 0.3, .partials = timbre::wood()});
    return s.finish(0.65);
}

// A stone block grinds aside: a deep rumble with the rasp of stone on stone.
Buffer stoneRumble(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = held(0.12, 0.6, 0.12),
                     .filter = Filter::Lowpass,
                     .freq = 240,
                     .gain = 1.0,
                     .brown = true,
                     .tremolo = 0.45,
                     .tremoloRate = 9,
                     .seed = 211});
    s.add(0.0, Noise{.env = held(0.15, 0.5, 0.12),
                     .freq = 520,
                     .q = 2.2,
                     .gain = 0.45,
                     .tremolo = 0.7,
                     .tremoloRate = 13,
                     .seed = 212});
    s.add(0.0, Tone{.freq = 55,
                    .env = held(0.12, 0.5, 0.15),
                    .gain = 0.35,
                    .partials = {{1, 1, 1}, {2, 0.5, 1}}});
    return s.finish(0.6);
}

// A light step onto something that gives with a click.
Buffer lightStep(int rate) {
    Sketch s(rate);
    s.add(0.0, Noise{.env = struck(0.022, 0.004),
                     .filter = Filter::Lowpass,
                     .freq = 1800,
                     .gain = 0.8,
                     .seed = 221});
    s.add(0.0, Tone{.freq = 260, .env = struck(0.02), .gain = 0.4, .partials = timbre::wood()});
    click(s, 0.05, 3000, 0.5, 222);
    return s.finish(0.55);
}

// The way out: the latch, the door swinging on its hinge, fresh air rushing in, and a bright
// glimmer of the outside.
Buffer doorToOutside(int rate) {
    Sketch s(rate);
    click(s, 0.0, 1100, 0.9, 241);
    s.add(0.05, Creak{.length = 0.55,
                      .rateFrom = 30,
                      .rateTo = 70,
                      .body = 560,
                      .q = 8,
                      .gain = 0.7,
                      .seed = 242});
    s.add(0.15, Noise{.env = {.attack = 0.35, .hold = 0.1, .decay = 0.2, .length = 0.95},
                      .freq = 400,
                      .freqTo = 2500,
                      .q = 0.9,
                      .gain = 0.8,
                      .seed = 243});
    s.add(0.55, Tone{.freq = noteHz(88),
                     .env = struck(0.15, 0.01),
                     .gain = 0.2,
                     .partials = timbre::bell()});
    s.add(0.62, Tone{.freq = noteHz(95),
                     .env = struck(0.15, 0.01),
                     .gain = 0.16,
                     .partials = timbre::bell()});
    return s.finish(0.75);
}

}  // namespace sounds::recipes
