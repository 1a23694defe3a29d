#include "engine/backends/sdl/mixer_audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/asset_path.hpp"

namespace engine::sdl {

namespace {
constexpr int kMixRate = 22050;

// Holds the device while the frame thread changes what plays (a resting device: nothing to
// hold).
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) {
        if (m_device != 0) SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock() {
        if (m_device != 0) SDL_UnlockAudioDevice(m_device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID m_device;
};
}  // namespace

MixerAudio::MixerAudio(std::filesystem::path assetsDir, Log& log)
    : m_assetsDir(std::move(assetsDir)), m_log(log) {}

MixerAudio::~MixerAudio() {
    joinCloser();
    if (!m_available) return;
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    m_mixer.reset();
    m_sounds.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open(std::function<void()> quiet, double restAfter) {
    if (m_available) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_log.info(std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
        return false;
    }
    // The game's sounds are mono at 22.05 kHz: mixed so, they need no conversion but to
    // floats, and SDL converts the one mixed stream for a device that wants another layout.
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // 46 ms a buffer: an effect still starts within about one buffer of its tap, and a still
    // screen with music wakes the audio thread 22 times a second instead of 43.
    want.samples = 1024;
    want.callback = &MixerAudio::fill;
    want.userdata = this;
    m_want = want;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        m_log.info(std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_channels = have.channels;
    m_mixer = std::make_unique<VoiceMixer>(have.freq, have.channels);
    m_available = true;
    m_quiet = std::move(quiet);
    m_restAfterBuffers = std::max(
        1, static_cast<int>(std::lround(restAfter * have.freq / std::max<int>(have.samples, 1))));
    m_quietBuffers = 0;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SDLCALL MixerAudio::fill(void* self, Uint8* out, int bytes) {
    auto& audio = *static_cast<MixerAudio*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / audio.m_channels;
    audio.m_mixer->render(reinterpret_cast<float*>(out), frames);
    if (audio.m_mixer->anyPlaying())
        audio.m_quietBuffers = 0;
    else if (audio.m_quietBuffers < audio.m_restAfterBuffers &&
             ++audio.m_quietBuffers == audio.m_restAfterBuffers && audio.m_quiet)
        audio.m_quiet();
}

void MixerAudio::joinCloser() {
    if (m_closer.joinable()) m_closer.join();
}

void MixerAudio::rest() {
    if (m_device == 0) return;
    {
        const DeviceLock lock(m_device);
        if (m_mixer->anyPlaying()) return;
    }
    // Once paused, the device's thread calls the mixer no more (SDL pauses under the lock the
    // callback runs in); closing it waits for that thread's last buffer, a tenth of a second
    // the frame thread does not wait for.
    const SDL_AudioDeviceID device = std::exchange(m_device, 0);
    SDL_PauseAudioDevice(device, 1);
    joinCloser();
    m_closer = std::thread([device] {
        SDL_CloseAudioDevice(device);
        SDL_TLSCleanup();
    });
}

bool MixerAudio::wake() {
    if (m_device != 0) return true;
    if (!m_available) return false;
    // Some drivers open one device at a time: the one that rests is closed first (long
    // since, as a rule: it rested after seconds of silence).
    joinCloser();
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &m_want, &have, 0);
    if (m_device == 0) {
        if (m_warned.insert("").second)
            m_log.error(std::string("the sound device did not open again: ") + SDL_GetError());
        return false;
    }
    // The new device's thread starts with nothing mixed: the next buffer is the sound's first.
    SDL_PauseAudioDevice(m_device, 1);
    m_quietBuffers = 0;
    return true;
}

void MixerAudio::warnOnce(const std::string& path, const std::string& why) {
    if (m_warned.insert(path).second) m_log.error("sound \"" + path + "\" not played: " + why);
}

std::shared_ptr<const Sound> MixerAudio::sound(const std::string& path) {
    if (auto it = m_sounds.find(path); it != m_sounds.end()) return it->second;
    std::shared_ptr<const Sound> loaded;
    if (auto file = assetFile(m_assetsDir, path)) {
        std::string why;
        loaded = Sound::load(*file, why);
        if (!loaded) warnOnce(path, why);
    } else {
        warnOnce(path, "not a path below the assets folder");
    }
    // A failed load is kept as null too, so a bad file is tried once and not read again at each
    // play.
    return m_sounds.emplace(path, std::move(loaded)).first->second;
}

int MixerAudio::play(const AudioClip& clip, bool loop, float volume) {
    if (!m_available) return m_silent.play(clip, loop, volume);
    if (clip.empty()) return 0;
    int voice = start(clip, loop, volume);
    // Started in a paused device, the sound's first samples are its first buffer.
    if (voice != 0 && m_device != 0 && !m_appPaused) SDL_PauseAudioDevice(m_device, 0);
    return voice;
}

int MixerAudio::start(const AudioClip& clip, bool loop, float volume) {
    if (loop) {
        // Music and ambience stream from their files instead of sitting decoded in memory.
        auto file = assetFile(m_assetsDir, clip.path);
        if (!file) {
            warnOnce(clip.path, "not a path below the assets folder");
            return 0;
        }
        std::string why;
        auto stream = WavStream::open(*file, why);
        if (!stream) {
            warnOnce(clip.path, why);
            return 0;
        }
        if (!wake()) return 0;
        const DeviceLock lock(m_device);
        return m_mixer->start(std::move(stream), true, volume);
    }
    auto effect = sound(clip.path);
    if (!effect || !wake()) return 0;
    const DeviceLock lock(m_device);
    return m_mixer->start(std::move(effect), false, volume);
}

// A resting device has no thread that could mix: the mixer is the frame thread's alone then.
void MixerAudio::stop(int voice) {
    if (!m_available) return m_silent.stop(voice);
    const DeviceLock lock(m_device);
    m_mixer->stop(voice);
}

void MixerAudio::setVolume(int voice, float volume) {
    if (!m_available) return m_silent.setVolume(voice, volume);
    const DeviceLock lock(m_device);
    m_mixer->setVolume(voice, volume);
}

bool MixerAudio::isPlaying(int voice) const {
    if (!m_available) return m_silent.isPlaying(voice);
    const DeviceLock lock(m_device);
    return m_mixer->playing(voice);
}

void MixerAudio::pauseAll(bool paused) {
    m_appPaused = paused;
    if (m_device != 0) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

bool MixerAudio::paused() const {
    if (m_device == 0) return m_available && m_appPaused;
    return SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PAUSED;
}

void MixerAudio::silence() {
    if (!m_available) return;
    if (m_device != 0) SDL_PauseAudioDevice(m_device, 1);
    const DeviceLock lock(m_device);
    m_mixer->stopAll();
}

}  // namespace engine::sdl
