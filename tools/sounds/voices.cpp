/*
 * Synthesises the raw sources of all sounds: pitched tones, filtered noise and creaks. A tone is a
 * sum of sine partials taken from a timbre table, each with its own decay. Noise shapes a random
 * stream with a filter and an envelope, while a creak sends a train of irregular pulses through
 * two resonant filters. Both draw from a generator seeded by the caller's description, so equal
 * input gives equal samples.
 */
#include "tools/sounds/voices.hpp"

#include <algorithm>
#include <cmath>

#include "tools/sounds/rng.hpp"

namespace sounds {

namespace timbre {
const Timbre& sine() {
    static const Timbre t{{1, 1, 1}};
    return t;
}
const Timbre& bell() {
    static const Timbre t{{1, 1, 1}, {2, 0.35, 0.6}, {3, 0.12, 0.4}, {4.2, 0.06, 0.3}};
    return t;
}
const Timbre& glass() {
    static const Timbre t{{1, 1, 1}, {2.32, 0.5, 0.7}, {4.25, 0.3, 0.5}, {6.3, 0.1, 0.3}};
    return t;
}
const Timbre& wood() {
    static const Timbre t{{1, 1, 1}, {2.57, 0.45, 0.55}, {4.21, 0.2, 0.35}};
    return t;
}
const Timbre& metal() {
    static const Timbre t{{1, 1, 1}, {2.76, 0.6, 0.8}, {5.4, 0.35, 0.6}, {8.93, 0.2, 0.4}};
    return t;
}
const Timbre& square() {
    // Odd harmonics at 1/n approach a square wave; stopping at 15 leaves eight partials.
    static const Timbre t = [] {
        Timbre s;
        for (int n = 1; n <= 15; n += 2)
            s.push_back({static_cast<double>(n), 1.0 / n, 1.0});
        return s;
    }();
    return t;
}
const Timbre& brass() {
    static const Timbre t{{1, 1, 1},      {2, 0.6, 1},    {3, 0.4, 0.9},
                          {4, 0.25, 0.8}, {5, 0.15, 0.7}, {6, 0.08, 0.6}};
    return t;
}
const Timbre& piano() {
    static const Timbre t{{1, 1, 1}, {2, 0.45, 0.5}, {3, 0.18, 0.35}, {4, 0.07, 0.25}};
    return t;
}
const Timbre& pluck() {
    static const Timbre t{
        {1, 1, 1}, {2, 0.55, 0.5}, {3, 0.3, 0.35}, {4, 0.16, 0.25}, {5, 0.08, 0.2}};
    return t;
}
const Timbre& marimba() {
    static const Timbre t{{1, 1, 1}, {3.93, 0.35, 0.18}, {9.2, 0.12, 0.08}};
    return t;
}
const Timbre& pad() {
    // The partial at 1.004 beats slowly against the fundamental: at 440 Hz they lie 1.76 Hz apart.
    static const Timbre t{{1, 1, 1}, {2, 0.25, 1}, {3, 0.08, 1}, {1.004, 0.6, 1}};
    return t;
}
}  // namespace timbre

namespace {

// The curve of Envelope::at, sample after sample, with one multiplication per sample for the
// decay instead of an exponential: the music has thousands of partials to render.
class EnvelopeWalk final {
  public:
    // After `decay` seconds the product of factors reaches 1/e, about 0.37. The lower bound on
    // decay avoids a division by zero.
    EnvelopeWalk(const Envelope& env, int rate)
        : m_env(env),
          m_rate(rate),
          m_decayFrom(samples(env.attack + env.hold, rate)),
          m_factor(std::exp(-1.0 / (std::max(env.decay, 1e-4) * rate))) {}

    // Must be called once per sample, with i rising from 0: the decay level lives in m_level and
    // drops on each call made in that phase, so a skipped or repeated call shifts the rest of the
    // curve.
    double at(std::size_t i) {
        const double t = static_cast<double>(i) / m_rate;
        double v;
        if (t < m_env.attack)
            v = m_env.at(t);
        else if (i < m_decayFrom)
            v = 1.0;
        else
            v = (m_level *= m_factor);
        // The last 6 ms ramp linearly to zero, since an exponential never gets there and the cut
        // would click.
        constexpr double kTail = 0.006;
        const double left = m_env.length - t;
        if (left < kTail) v *= std::max(left, 0.0) / kTail;
        return v;
    }

  private:
    Envelope m_env;
    int m_rate;
    std::size_t m_decayFrom;
    double m_factor;
    double m_level = 1.0;
};

}  // namespace

Buffer render(const Tone& t, int rate) {
    Buffer out(samples(t.env.length, rate), 0.0f);
    const bool steady = !(t.glideTo > 0 && t.glide > 0) && t.vibrato <= 0;
    // Phase step of the fundamental per sample, when the pitch moves.
    std::vector<double> step;
    // The pitch curve is the same for all partials, so it is worked out once and scaled by each
    // ratio later.
    if (!steady) {
        step.resize(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double time = static_cast<double>(i) / rate;
            double f = t.freq;
            // The glide is even in musical pitch, not in Hz: from 440 to 880 the halfway point is
            // about 622. Past the glide time the exponent stays at 1 and the target pitch holds.
            if (t.glideTo > 0 && t.glide > 0)
                f = t.freq * std::pow(t.glideTo / t.freq, std::min(time / t.glide, 1.0));
            // Vibrato depth is in semitones, so 1 swings the frequency by a factor of about 1.059
            // either way.
            if (t.vibrato > 0)
                f *= std::pow(2.0, t.vibrato * std::sin(kTau * t.vibratoRate * time) / 12.0);
            step[i] = kTau * f / rate;
        }
    }
    const double nyquist = 0.5 * rate;
    for (const Partial& p : t.partials) {
        // Partials above Nyquist would fold back as harsh, unrelated pitches.
        const double topFreq = std::max(t.freq, t.glideTo) * p.ratio;
        // A partial is kept or dropped for the whole tone, hence the test against the higher end
        // of a glide.
        if (topFreq >= 0.92 * nyquist) continue;
        Envelope env = t.env;
        env.decay *= p.decay;
        // The walk carries state, so each partial needs a fresh one.
        EnvelopeWalk walk(env, rate);
        const double gain = t.gain * p.gain;
        if (steady) {
            // A rotating phasor: sin and cos advance by one complex multiplication.
            const double w = kTau * t.freq * p.ratio / rate;
            const double cw = std::cos(w), sw = std::sin(w);
            double re = 1.0, im = 0.0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] += static_cast<float>(gain * walk.at(i) * im);
                // The old re is still needed for im, so the new value waits in nre.
                const double nre = re * cw - im * sw;
                im = re * sw + im * cw;
                re = nre;
            }
        } else {
            double phase = 0;
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] += static_cast<float>(gain * walk.at(i) * std::sin(phase));
                phase += step[i] * p.ratio;
                if (phase > kTau) phase -= kTau;
            }
        }
    }
    return out;
}

Buffer render(const Noise& n, int rate) {
    Buffer out(samples(n.env.length, rate), 0.0f);
    Rng rng(n.seed);
    Biquad filter(n.filter, n.freq, n.q, rate);
    double brown = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double time = static_cast<double>(i) / rate;
        // Retuning every 32 samples saves work; the centre moves by equal ratios in equal times
        // and reaches freqTo at the envelope's end.
        if (n.freqTo > 0 && i % 32 == 0)
            filter.tune(n.filter, n.freq * std::pow(n.freqTo / n.freq, time / n.env.length), n.q,
                        rate);
        double x = rng.bipolar();
        if (n.brown) {
            // Leaky integration keeps the rumble from wandering off to a DC offset.
            brown = 0.985 * brown + 0.15 * x;
            x = brown;
        }
        double level = n.gain * n.env.at(time);
        // With tremolo 0.4 the level swings between 0.6 and 1.0 of its value, starting at 0.8.
        if (n.tremolo > 0)
            level *= 1.0 - n.tremolo * (0.5 + 0.5 * std::sin(kTau * n.tremoloRate * time));
        out[i] = static_cast<float>(level * filter.process(static_cast<float>(x)));
    }
    return out;
}

Buffer render(const Creak& c, int rate) {
    Buffer pulses(samples(c.length, rate), 0.0f);
    Rng rng(c.seed);
    double t = 0.002;
    while (t < c.length) {
        const std::size_t i = samples(t, rate);
        if (i >= pulses.size()) break;
        const double swell = std::sin(kPi * t / c.length);
        // Adds instead of assigning, because two close pulses can land on the same sample. The
        // swell is strongest halfway through.
        pulses[i] += static_cast<float>(swell * (0.7 + 0.3 * rng.unit()));
        const double r = c.rateFrom + (c.rateTo - c.rateFrom) * (t / c.length);
        // At 50 pulses a second and jitter 0.3 the gaps range from 14 to 26 ms. Jitter below 1 and
        // positive rates keep t moving forward.
        t += (1.0 + c.jitter * rng.bipolar()) / r;
    }
    // Two resonances ring side by side on the same pulses: a body at 400 Hz puts the second,
    // broader one at 920 Hz.
    Biquad body(Filter::Bandpass, c.body, c.q, rate);
    Biquad second(Filter::Bandpass, c.body * 2.3, c.q * 0.8, rate);
    Buffer out(pulses.size(), 0.0f);
    // Holding for the full length puts the decay phase beyond the last sample, so the swell of the
    // pulses shapes the loudness.
    Envelope env{.attack = 0.01, .hold = c.length, .decay = 1, .length = c.length};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = pulses[i];
        const double time = static_cast<double>(i) / rate;
        out[i] = static_cast<float>(c.gain * env.at(time) *
                                    (body.process(x) * 6.0 + second.process(x) * 3.0));
    }
    return out;
}

}  // namespace sounds
