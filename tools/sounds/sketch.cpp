#include "tools/sounds/sketch.hpp"

#include <algorithm>
#include <cmath>

namespace sounds {

Sketch& Sketch::place(double at, const Buffer& b) {
    const std::size_t offset = samples(at, m_rate);
    if (m_mix.size() < offset + b.size()) m_mix.resize(offset + b.size(), 0.0f);
    mixInto(m_mix, b, offset);
    return *this;
}

Buffer Sketch::finish(double peak) {
    Buffer out = std::move(m_mix);
    m_mix.clear();
    normalize(out, peak);
    // A tail 40 dB under the peak is lost in any room a phone is played in; cutting it keeps
    // the effects short to download.
    const double floor = peak * 0.01;
    std::size_t end = out.size();
    while (end > 0 && std::fabs(out[end - 1]) < floor)
        --end;
    out.resize(end);
    const std::size_t fadeIn = std::min(out.size(), samples(0.001, m_rate));
    for (std::size_t i = 0; i < fadeIn; ++i)
        out[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    const std::size_t fadeOut = std::min(out.size(), samples(0.02, m_rate));
    for (std::size_t i = 0; i < fadeOut; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    return out;
}

}  // namespace sounds
