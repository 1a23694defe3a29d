#pragma once
// Loops play end to start forever, so whatever rings or echoes past the end belongs at the
// start. These helpers keep every loop seamless.
#include <cstddef>
#include <vector>

#include "tools/sounds/dsp.hpp"

namespace sounds {

// Runs a stateful per-sample step (float -> float) over the loop as if it had been playing
// for ever: one pass settles the state, the second writes. Every step used here forgets its
// past well within one loop length.
template <class Step>
void processLoop(Buffer& loop, Step&& step) {
    for (float s : loop)
        (void)step(s);
    for (float& s : loop)
        s = step(s);
}

// A feedback echo, the room's sense of space.
class Echo final {
  public:
    Echo(std::size_t delay, double feedback, double mix)
        : m_line(delay == 0 ? 1 : delay, 0.0f), m_feedback(feedback), m_mix(mix) {}
    float operator()(float x) {
        const float delayed = m_line[m_pos];
        m_line[m_pos] = static_cast<float>(x + delayed * m_feedback);
        if (++m_pos == m_line.size()) m_pos = 0;
        return static_cast<float>(x + delayed * m_mix);
    }

  private:
    std::vector<float> m_line;
    std::size_t m_pos = 0;
    double m_feedback;
    double m_mix;
};

// Turns the ring so that it starts at the rising zero crossing of smallest step within
// `window` samples of the current start: the file then begins and ends next to silence.
void startAtZeroCrossing(Buffer& loop, std::size_t window);

}  // namespace sounds
