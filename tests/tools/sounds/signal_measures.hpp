/*
 * Reduces 16-bit samples to a few numbers that tests can compare with limits. Levels are fractions
 * of full scale; the envelope and the band profile are lists of values from 0 to 1, built on the
 * level measure and on the Fourier transform. Two sounds are compared by giving their lists to the
 * distance function, envelope with envelope and bands with bands. The functions share no state and
 * can be called in any order.
 */
#pragma once
// Measurements that stand in for listening: loudness, the shape in time, the spread over
// frequency, and a distance between two sounds built from the last two.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tools_test {

inline constexpr double kFullScale = 32768.0;

inline double rms(const std::vector<std::int16_t>& s, std::size_t from = 0,
                  std::size_t to = SIZE_MAX) {
    // A range past the end is cut to the samples there are, which the last frame of an envelope
    // relies on. An empty range measures 0.
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / kFullScale;
}

inline int peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    // Widened to int first, so the lowest sample, -32768, has a magnitude that fits.
    for (std::int16_t v : s)
        p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

inline double dbOr(double ratio, double floorDb) {
    // Zero has no logarithm, so silence is put at the floor.
    return ratio > 0 ? std::max(20.0 * std::log10(ratio), floorDb) : floorDb;
}

// Loudness per 10 ms frame relative to the loudest frame, in dB above -40, scaled to 0..1.
inline std::vector<double> envelope(const std::vector<std::int16_t>& s, int rate) {
    // 441 samples at 44100 Hz. The rate must be at least 100, or the frame is empty and the loop
    // does not advance.
    const std::size_t frame = static_cast<std::size_t>(rate / 100);
    std::vector<double> e;
    for (std::size_t at = 0; at < s.size(); at += frame)
        e.push_back(rms(s, at, at + frame));
    const double top = e.empty() ? 0 : *std::max_element(e.begin(), e.end());
    for (double& v : e)
        v = (dbOr(top > 0 ? v / top : 0, -40) + 40) / 40;
    return e;
}

inline void fft(std::vector<std::complex<double>>& a) {
    // Works in place, and the length must be a power of two. The first loop puts the values in
    // bit-reversed order, the second combines ever longer blocks.
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k, w *= wl) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Share of the energy in twelve octave-wide-ish bands from 60 Hz up, in dB above -50,
// scaled to 0..1.
inline std::vector<double> bandProfile(const std::vector<std::int16_t>& s, int rate) {
    constexpr std::size_t kFrame = 512;
    constexpr int kBands = 12;
    std::vector<double> power(kFrame / 2, 0.0);
    // Frames overlap by half and are faded at both ends by a Hann window; the last is filled up
    // with zeros.
    for (std::size_t at = 0; at < s.size(); at += kFrame / 2) {
        std::vector<std::complex<double>> a(kFrame);
        for (std::size_t i = 0; i < kFrame && at + i < s.size(); ++i)
            a[i] = s[at + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kFrame - 1)));
        fft(a);
        for (std::size_t k = 0; k < kFrame / 2; ++k)
            power[k] += std::norm(a[k]);
    }
    std::vector<double> bands(kBands, 0.0);
    const double lo = 60, hi = rate / 2.0;
    double total = 0;
    for (std::size_t k = 1; k < kFrame / 2; ++k) {
        const double f = static_cast<double>(k) * rate / kFrame;
        if (f < lo) continue;
        // Bands are equal steps in the logarithm of frequency. At 22050 Hz bin 10 is about 431 Hz
        // and falls in band 4.
        const int band =
            std::min(kBands - 1, static_cast<int>(kBands * std::log(f / lo) / std::log(hi / lo)));
        bands[static_cast<std::size_t>(band)] += power[k];
        total += power[k];
    }
    for (double& v : bands)
        v = (dbOr(total > 0 ? std::sqrt(v / total) : 0, -50) + 50) / 50;
    return bands;
}

inline double rmsDistance(std::vector<double> a, std::vector<double> b) {
    const std::size_t n = std::max(a.size(), b.size());
    // The shorter list is filled up with 0, the floor, so a difference in length counts as silence
    // against sound.
    a.resize(n, 0.0);
    b.resize(n, 0.0);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

}  // namespace tools_test
