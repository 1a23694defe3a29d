#pragma once
// The few signal-processing pieces every sound is made of: filters, an envelope, and the
// buffer helpers that mix, normalise and trim.
#include <cstddef>
#include <vector>

namespace sounds {

using Buffer = std::vector<float>;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTau = 2.0 * kPi;

enum class Filter { Lowpass, Highpass, Bandpass };

// Second-order filter after the well-known audio-EQ cookbook formulas.
class Biquad final {
  public:
    Biquad() = default;
    Biquad(Filter kind, double freq, double q, int rate) { tune(kind, freq, q, rate); }

    // Changes the coefficients and keeps the state, so sweeps stay smooth.
    void tune(Filter kind, double freq, double q, int rate);
    float process(float x) {
        const double y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return static_cast<float>(y);
    }

  private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_z1 = 0, m_z2 = 0;
};

// Shape shared by tones and noises: a raised-cosine attack, a hold at full level, then an
// exponential decay; the last few milliseconds of `length` fade to exact silence so that no
// sound ends on a click.
struct Envelope {
    double attack = 0.003;
    double hold = 0.0;
    double decay = 0.1;
    double length = 0.3;

    double at(double t) const;
};

// Equal-tempered pitch of a MIDI note number (69 is A 440 Hz).
double noteHz(double midi);

// Seconds to whole samples.
std::size_t samples(double seconds, int rate);

// Adds `src` into `dst` from sample `offset`, growing nothing: what falls past the end is lost.
void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain = 1.0);
// Adds `src` into `dst` as if `dst` were a ring: what falls past the end comes in at the start.
// Loops are mixed this way, so that a note still ringing at the end carries on seamlessly.
void mixIntoLoop(Buffer& dst, const Buffer& src, std::size_t offset, double gain = 1.0);

double peakOf(const Buffer& b);
// Scales to the given peak (a silent buffer stays silent).
void normalize(Buffer& b, double peak);

}  // namespace sounds
