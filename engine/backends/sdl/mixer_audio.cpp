#include "engine/backends/sdl/mixer_audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/asset_path.hpp"

namespace engine::sdl {

namespace {
constexpr int kFirstChannels = 16;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

// A voice is its slot (a channel + 1, or the music slot) and a generation in the bits above,
// so a voice whose channel has since been given to another sound no longer reaches it.
int MixerAudio::nextVoice(int slot) {
    m_generation = m_generation % 0x3fffff + 1;
    return m_generation << 8 | slot;
}

MixerAudio::MixerAudio(std::filesystem::path assetsDir, Log& log)
    : m_assetsDir(std::move(assetsDir)), m_log(log) {}

MixerAudio::~MixerAudio() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    m_music.reset();
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::silence() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_Pause(-1);
}

bool MixerAudio::open() {
    if (m_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_log.info(std::string("no sound device (") + SDL_GetError() + "): the game runs silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        m_log.info(std::string("no sound device (") + Mix_GetError() + "): the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_owner.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    m_open = true;
    return true;
}

void MixerAudio::warnOnce(const std::string& path, const std::string& why) {
    if (m_warned.insert(path).second) m_log.error("sound \"" + path + "\" not played: " + why);
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    if (auto it = m_chunks.find(path); it != m_chunks.end()) return it->second.get();
    ChunkPtr loaded;
    if (auto file = assetFile(m_assetsDir, path)) {
        loaded.reset(Mix_LoadWAV(file->c_str()));
        if (!loaded) warnOnce(path, Mix_GetError());
    } else {
        warnOnce(path, "not a path below the assets folder");
    }
    return m_chunks.emplace(path, std::move(loaded)).first->second.get();
}

int MixerAudio::playMusic(const std::string& path, float volume) {
    auto file = assetFile(m_assetsDir, path);
    if (!file) {
        warnOnce(path, "not a path below the assets folder");
        return 0;
    }
    MusicPtr music(Mix_LoadMUS(file->c_str()));
    if (!music) {
        warnOnce(path, Mix_GetError());
        return 0;
    }
    Mix_HaltMusic();
    m_music = std::move(music);
    Mix_VolumeMusic(mixerVolume(volume));
    if (Mix_PlayMusic(m_music.get(), -1) != 0) {
        warnOnce(path, Mix_GetError());
        m_music.reset();
        return 0;
    }
    m_musicVoice = nextVoice(kMusicSlot);
    return m_musicVoice;
}

int MixerAudio::play(const AudioClip& clip, bool loop, float volume) {
    if (!m_open) return m_silent.play(clip, loop, volume);
    if (clip.empty()) return 0;
    // Music streams from its file instead of sitting decoded in memory; there is one stream.
    if (loop && !Mix_PlayingMusic()) return playMusic(clip.path, volume);

    Mix_Chunk* c = chunk(clip.path);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: more effects overlap than ever before, so make room.
        int now = static_cast<int>(m_owner.size());
        if (now >= kMaxChannels) return 0;
        m_owner.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(std::min(now * 2, kMaxChannels))), 0);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0) return 0;
    }
    Mix_Volume(channel, mixerVolume(volume));
    int voice = nextVoice(channel + 1);
    m_owner[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudio::stop(int voice) {
    if (!m_open) return m_silent.stop(voice);
    if (voice == 0) return;
    int slot = voice & 0xff;
    if (slot == kMusicSlot) {
        if (voice != m_musicVoice) return;
        Mix_HaltMusic();
        m_music.reset();
        m_musicVoice = 0;
        return;
    }
    auto channel = static_cast<std::size_t>(slot - 1);
    if (channel >= m_owner.size() || m_owner[channel] != voice) return;
    Mix_HaltChannel(static_cast<int>(channel));
    m_owner[channel] = 0;
}

void MixerAudio::setVolume(int voice, float volume) {
    if (!m_open) return m_silent.setVolume(voice, volume);
    if (voice == 0) return;
    int slot = voice & 0xff;
    if (slot == kMusicSlot) {
        if (voice == m_musicVoice) Mix_VolumeMusic(mixerVolume(volume));
        return;
    }
    auto channel = static_cast<std::size_t>(slot - 1);
    if (channel < m_owner.size() && m_owner[channel] == voice)
        Mix_Volume(static_cast<int>(channel), mixerVolume(volume));
}

bool MixerAudio::isPlaying(int voice) const {
    if (!m_open) return m_silent.isPlaying(voice);
    if (voice == 0) return false;
    int slot = voice & 0xff;
    if (slot == kMusicSlot) return voice == m_musicVoice && Mix_PlayingMusic();
    auto channel = static_cast<std::size_t>(slot - 1);
    return channel < m_owner.size() && m_owner[channel] == voice &&
           Mix_Playing(static_cast<int>(channel));
}

void MixerAudio::pauseAll(bool paused) {
    if (!m_open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace engine::sdl
