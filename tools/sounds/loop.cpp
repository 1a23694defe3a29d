/*
 * Re-cuts a finished loop by rotating its samples in place, so the order of samples round the ring
 * stays unchanged.
 */
#include "tools/sounds/loop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sounds {

void startAtZeroCrossing(Buffer& loop, std::size_t window) {
    const std::size_t n = loop.size();
    if (n < 2) return;
    // Capping at half the ring keeps n - window from wrapping below zero, as std::size_t is
    // unsigned.
    window = std::min(window, n / 2);
    std::size_t best = 0;
    double bestStep = std::numeric_limits<double>::infinity();
    for (std::size_t d = 0; d <= 2 * window; ++d) {
        const std::size_t k = (n - window + d) % n;
        const float before = loop[(k + n - 1) % n];
        const float here = loop[k];
        if (before < 0.0f && here >= 0.0f) {
            const double step = std::fabs(before) + std::fabs(here);
            if (step < bestStep) {
                bestStep = step;
                best = k;
            }
        }
    }
    // With no rising crossing found, best stays 0 and nothing moves.
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

}  // namespace sounds
