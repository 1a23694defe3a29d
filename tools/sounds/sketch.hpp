#pragma once
// A one-shot sound being put together: sources are dropped in at their onsets and the canvas
// grows to hold their tails; finishing trims the silence after the last one.
#include "tools/sounds/dsp.hpp"
#include "tools/sounds/voices.hpp"

namespace sounds {

class Sketch final {
  public:
    explicit Sketch(int rate) : m_rate(rate) {}

    int rate() const { return m_rate; }
    Sketch& add(double at, const Tone& t) { return place(at, render(t, m_rate)); }
    Sketch& add(double at, const Noise& n) { return place(at, render(n, m_rate)); }
    Sketch& add(double at, const Creak& c) { return place(at, render(c, m_rate)); }

    // Scales to `peak`, cuts the inaudible tail and makes both ends start and stop at silence.
    Buffer finish(double peak);

  private:
    Sketch& place(double at, const Buffer& b);

    int m_rate;
    Buffer m_mix;
};

}  // namespace sounds
