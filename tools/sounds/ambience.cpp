#include "tools/sounds/ambience.hpp"

#include <cmath>

#include "tools/sounds/loop.hpp"
#include "tools/sounds/rng.hpp"
#include "tools/sounds/voices.hpp"

namespace sounds {

namespace {

Buffer whiteNoise(std::size_t n, std::uint64_t seed) {
    Rng rng(seed);
    Buffer b(n);
    for (float& s : b)
        s = static_cast<float>(rng.bipolar());
    return b;
}

// A slow swell made of waves that each fit a whole number of times into the loop, so it
// joins up with itself at the seam.
double surge(std::size_t i, std::size_t n, std::initializer_list<std::pair<int, double>> waves) {
    double v = 1.0;
    double phase = 0.7;
    for (auto [cycles, depth] : waves) {
        v += depth * std::sin(kTau * cycles * static_cast<double>(i) / n + phase);
        phase += 1.9;
    }
    return v;
}

Buffer filtered(const Buffer& source, Filter kind, double freq, double q, int rate) {
    Buffer out = source;
    Biquad f(kind, freq, q, rate);
    processLoop(out, [&f](float x) { return f.process(x); });
    return out;
}

}  // namespace

Buffer waterLoop(int rate) {
    const std::size_t n = samples(6.0, rate);
    const Buffer noise = whiteNoise(n, 401);
    const Buffer flow = filtered(noise, Filter::Bandpass, 900, 0.8, rate);
    const Buffer hiss = filtered(noise, Filter::Highpass, 3500, 0.7, rate);
    Buffer loop(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
        loop[i] = static_cast<float>(0.5 * flow[i] * surge(i, n, {{2, 0.25}, {5, 0.15}}) +
                                     0.06 * hiss[i]);
    // Bubbles rise and pop all along the stream; their tails wrap around the seam.
    Rng rng(402);
    for (int b = 0; b < 170; ++b) {
        const double at = rng.unit() * n;
        const double f = rng.between(380, 1500);
        const Tone bubble{
            .freq = f,
            .glideTo = f * rng.between(1.4, 2.4),
            .glide = rng.between(0.01, 0.03),
            .env = {.attack = 0.002, .hold = 0, .decay = rng.between(0.008, 0.025), .length = 0.15},
            .gain = rng.between(0.05, 0.22)};
        mixIntoLoop(loop, render(bubble, rate), static_cast<std::size_t>(at));
    }
    Biquad soften(Filter::Lowpass, 5000, 0.7, rate);
    processLoop(loop, [&soften](float x) { return soften.process(x); });
    normalize(loop, 0.4);
    startAtZeroCrossing(loop, samples(0.01, rate));
    return loop;
}

Buffer waterfallLoop(int rate) {
    const std::size_t n = samples(5.0, rate);
    const Buffer noise = whiteNoise(n, 501);
    // The weight of the fall is deep and dark; the spray on top is a thin, bright hiss.
    Buffer deep = noise;
    double brown = 0;
    processLoop(deep, [&brown](float x) {
        brown = 0.98 * brown + 0.2 * x;
        return static_cast<float>(brown);
    });
    deep = filtered(deep, Filter::Lowpass, 600, 0.7, rate);
    const Buffer body = filtered(noise, Filter::Bandpass, 1200, 0.6, rate);
    const Buffer spray = filtered(noise, Filter::Bandpass, 4200, 0.9, rate);
    Buffer loop(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
        loop[i] = static_cast<float>(0.35 * deep[i] * surge(i, n, {{1, 0.12}, {3, 0.08}}) +
                                     0.55 * body[i] * surge(i, n, {{2, 0.1}, {7, 0.06}}) +
                                     0.2 * spray[i] * surge(i, n, {{4, 0.15}}));
    normalize(loop, 0.4);
    startAtZeroCrossing(loop, samples(0.01, rate));
    return loop;
}

}  // namespace sounds
