#pragma once
// Our own small generator instead of <random>: the distributions there differ between standard
// libraries, and every build has to write the very same sounds.
#include <cstdint>

namespace sounds {

class Rng final {
  public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next() {
        // splitmix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double bipolar() { return unit() * 2.0 - 1.0; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

  private:
    std::uint64_t m_state;
};

}  // namespace sounds
