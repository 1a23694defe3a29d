#pragma once
// Sound sources: tones made of partials, filtered noise, and the stick-slip pulses of a creak.
// Each renders on its own into a buffer that starts at its onset, to be mixed by the caller.
#include <cstdint>
#include <vector>

#include "tools/sounds/dsp.hpp"

namespace sounds {

// One component of a tone: frequency ratio to the fundamental, level, and how much sooner
// (below 1) or later it dies than the fundamental.
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decay = 1.0;
};
using Timbre = std::vector<Partial>;

// Timbres the game's sounds share.
namespace timbre {
const Timbre& sine();
const Timbre& bell();
const Timbre& glass();
const Timbre& wood();
const Timbre& metal();
const Timbre& square();  // odd harmonics: hollow, buzzy when low
const Timbre& brass();
const Timbre& piano();
const Timbre& pluck();
const Timbre& pad();
const Timbre& marimba();  // wooden bar: round, the overtones gone almost at once
}  // namespace timbre

struct Tone {
    double freq = 440.0;
    double glideTo = 0.0;  // target frequency of an exponential glide; 0 keeps the pitch
    double glide = 0.0;    // seconds to reach it
    Envelope env{};
    double gain = 1.0;
    double vibrato = 0.0;  // depth in semitones
    double vibratoRate = 5.0;
    Timbre partials = timbre::sine();
};

struct Noise {
    Envelope env{};
    Filter filter = Filter::Bandpass;
    double freq = 1000.0;
    double freqTo = 0.0;  // the filter sweeps exponentially to here over the length; 0: fixed
    double q = 0.7;
    double gain = 1.0;
    bool brown = false;      // integrated noise: the deep rumble of stone and falling water
    double tremolo = 0.0;    // depth of an amplitude wobble, 0 to 1
    double tremoloRate = 0;  // Hz
    std::uint64_t seed = 1;
};

// Wood rubbing on wood: a train of tiny impulses whose rate drifts, ringing two body
// resonances. Louder in the middle, as a hinge turns.
struct Creak {
    double length = 0.5;
    double rateFrom = 40.0;  // impulses per second at the start
    double rateTo = 120.0;   // ... and at the end
    double body = 700.0;     // main resonance, Hz
    double q = 9.0;
    double gain = 1.0;
    double jitter = 0.25;  // randomness of the pulse spacing, 0 to 1
    std::uint64_t seed = 7;
};

Buffer render(const Tone& t, int rate);
Buffer render(const Noise& n, int rate);
Buffer render(const Creak& c, int rate);

}  // namespace sounds
