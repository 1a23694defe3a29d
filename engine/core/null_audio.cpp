#include "engine/core/null_audio.hpp"

namespace engine {

namespace {
constexpr std::size_t kStartedKept = 4096;
void remember(std::vector<std::string>& started, const std::string& clip) {
    if (started.size() >= kStartedKept)
        started.erase(started.begin(), started.begin() + kStartedKept / 2);
    started.push_back(clip);
}
}  // namespace

// A one-shot is over as soon as it starts, as far as anyone without a speaker can tell.
void SilentAudio::playOnce(const AudioClip& clip, float) {
    remember(m_started, clip.path);
}

int SilentAudio::play(const AudioClip& clip, bool loop, float volume) {
    remember(m_started, clip.path);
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
