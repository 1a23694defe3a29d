#include "engine/backends/headless/headless_platform.hpp"

namespace engine {

int SilentAudio::play(const AudioClip& clip, bool loop, float volume) {
    m_started.push_back(clip.path);
    // Without a device nothing ends by itself: a voice plays until it is stopped.
    int voice = m_next++;
    m_voices[voice] = Voice{clip.path, loop, volume};
    return voice;
}

void SilentAudio::stop(int voice) {
    m_voices.erase(voice);
}

void SilentAudio::setVolume(int voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
}

bool SilentAudio::isPlaying(int voice) const {
    return m_voices.count(voice) > 0;
}

}  // namespace engine
