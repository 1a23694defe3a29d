/*
 * Filters, shapes and mixes sample buffers. Biquad::tune sets the coefficients that process then
 * applies sample by sample, while Envelope::at turns a time in seconds into a level. The mixing
 * helpers add into a buffer already at its final size, and normalize rescales a whole buffer by
 * its peak.
 */
#include "tools/sounds/dsp.hpp"

#include <algorithm>
#include <cmath>

namespace sounds {

void Biquad::tune(Filter kind, double freq, double q, int rate) {
    // Keep the corner safely below Nyquist, where the formulas fall apart.
    const double f = std::clamp(freq, 10.0, 0.45 * rate);
    const double w = kTau * f / rate;
    const double cw = std::cos(w);
    // The floor on q keeps this division finite when q is zero or negative.
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case Filter::Lowpass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            break;
        case Filter::Highpass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            break;
        case Filter::Bandpass:  // peak gain 1 at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    m_b0 = b0 / a0;
    m_b1 = b1 / a0;
    m_b2 = b2 / a0;
    m_a1 = -2 * cw / a0;
    m_a2 = (1 - alpha) / a0;
}

double Envelope::at(double t) const {
    if (t < 0 || t >= length) return 0.0;
    double v = 1.0;
    // With an attack of 0 this branch is never taken, since t is at least 0 here, so nothing
    // divides by zero.
    if (t < attack)
        v = 0.5 - 0.5 * std::cos(kPi * t / attack);
    else if (t > attack + hold)
        v = std::exp(-(t - attack - hold) / std::max(decay, 1e-4));
    // The fade multiplies whatever level the attack or decay gave: with length 0.3 it starts at
    // 0.294 s and halves the level at 0.297 s.
    constexpr double kTail = 0.006;
    const double left = length - t;
    if (left < kTail) v *= left / kTail;
    return v;
}

double noteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

std::size_t samples(double seconds, int rate) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * rate));
}

void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain) {
    for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i)
        dst[offset + i] += static_cast<float>(src[i] * gain);
}

void mixIntoLoop(Buffer& dst, const Buffer& src, std::size_t offset, double gain) {
    if (dst.empty()) return;
    // An offset past the end wraps too: with 100 samples in dst, offset 250 starts at 50. A src
    // longer than dst goes round more than once, adding onto itself.
    std::size_t j = offset % dst.size();
    for (float s : src) {
        dst[j] += static_cast<float>(s * gain);
        if (++j == dst.size()) j = 0;
    }
}

double peakOf(const Buffer& b) {
    double p = 0;
    for (float s : b)
        p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

void normalize(Buffer& b, double peak) {
    const double p = peakOf(b);
    if (p <= 0) return;
    const double g = peak / p;
    for (float& s : b)
        s = static_cast<float>(s * g);
}

}  // namespace sounds
