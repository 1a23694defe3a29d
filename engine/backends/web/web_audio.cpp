/*
 * Numbers each sound it starts, counting up from 1, and hands the page that number, by which later
 * calls reach the voice.
 */
#include "engine/backends/web/web_audio.hpp"

#include "engine/backends/web/web_js.hpp"

namespace engine::web {

int WebAudio::play(const AudioClip& clip, bool loop, float volume) {
    // An empty clip uses up no number and returns 0, which the other methods ignore.
    if (clip.empty()) return 0;
    const int voice = m_next++;
    re_js_audio_play(voice, clip.path.c_str(), loop ? 1 : 0, volume);
    return voice;
}

void WebAudio::stop(int voice) {
    if (voice > 0) re_js_audio_stop(voice);
}

void WebAudio::setVolume(int voice, float volume) {
    if (voice > 0) re_js_audio_volume(voice, volume);
}

bool WebAudio::isPlaying(int voice) const {
    return voice > 0 && re_js_audio_playing(voice) != 0;
}

}  // namespace engine::web
