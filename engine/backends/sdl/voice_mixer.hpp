#pragma once
#include <SDL.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

// The sample layout of a sound as it lies in its file.
struct SampleFormat {
    SDL_AudioFormat format = AUDIO_S16LSB;
    int channels = 1;
    int rate = 22050;
    int frameBytes() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }
};

// A short sound held in memory at its own rate and layout (effects): a few kilobytes each,
// shared by every voice that plays it.
class Sound final {
  public:
    // Nothing, with the reason, when the file is not a WAV file SDL can read.
    static std::shared_ptr<const Sound> load(const std::filesystem::path& file, std::string& why);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    const SampleFormat& format() const { return m_format; }
    const Uint8* data() const { return m_data; }
    std::size_t bytes() const { return m_bytes; }

  private:
    Sound() = default;
    SampleFormat m_format;
    Uint8* m_data = nullptr;
    std::size_t m_bytes = 0;
};

// A long sound read from its WAV file a little at a time as it plays (music, ambience), so
// that only a few kilobytes of it are ever in memory.
class WavStream final {
  public:
    // Nothing, with the reason, when the file cannot be opened or is not PCM WAV (8, 16 or
    // 32 bits, or 32-bit float).
    static std::unique_ptr<WavStream> open(const std::filesystem::path& file, std::string& why);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    const SampleFormat& format() const { return m_format; }
    // The next bytes of samples, whole frames only; 0 at the end.
    std::size_t read(Uint8* out, std::size_t bytes);
    // Back to the first sample. False when the file cannot be read there any more.
    bool rewind();

  private:
    WavStream() = default;
    SDL_RWops* m_file = nullptr;
    SampleFormat m_format;
    Sint64 m_dataStart = 0;
    std::size_t m_dataBytes = 0;
    std::size_t m_position = 0;
};

// Mixes the voices that play into one float stream at the output's rate: each voice its own
// sound, from memory or from its file, converted from its rate and layout as it goes, at its
// own volume, once or looping. Nothing here knows of a device: the audio thread calls
// render() while it holds the device, the frame thread everything else while it holds it too.
class VoiceMixer final {
  public:
    static constexpr int kMaxVoices = 254;

    VoiceMixer(int rate, int channels);
    ~VoiceMixer();
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // A voice's number, or 0 when every voice is busy or the sound cannot be converted. A
    // number is never given twice in a row to the same voice slot, so an old number no longer
    // reaches the sound that took its slot.
    int start(std::shared_ptr<const Sound> sound, bool loop, float volume);
    int start(std::unique_ptr<WavStream> stream, bool loop, float volume);
    void stop(int voice);
    void stopAll();
    void setVolume(int voice, float volume);
    // Until a one-shot's last sample was mixed, or a voice was stopped.
    bool playing(int voice) const;
    // Any voice at all plays.
    bool anyPlaying() const;

    // Writes `frames` frames of the mix (interleaved floats, the output's channel count).
    void render(float* out, int frames);

  private:
    struct Voice {
        int id = 0;  // 0: free
        std::shared_ptr<const Sound> sound;
        std::size_t offset = 0;
        std::unique_ptr<WavStream> stream;
        SDL_AudioStream* convert = nullptr;  // none: mixed as it is
        bool direct = false;
        std::size_t frameBytes = 2;
        bool loop = false;
        float volume = 1;
        bool drained = false;  // the source gave its last sample
        bool over = false;     // and everything of it was mixed
    };
    int begin(const SampleFormat& from, bool loop, float volume, Voice*& voice);
    void release(Voice& voice);
    Voice* find(int voice);
    const Voice* find(int voice) const;
    std::size_t pull(Voice& voice, Uint8* out, std::size_t bytes);
    void feed(Voice& voice, std::size_t wanted);
    void mixDirect(Voice& voice, float* out, int frames);

    int m_rate;
    int m_channels;
    std::array<Voice, kMaxVoices> m_voices;
    int m_used = 0;  // slots below this may be busy
    int m_generation = 0;
    std::vector<float> m_scratch;
    std::vector<Sint16> m_chunk;  // source samples on their way
};

}  // namespace engine::sdl
