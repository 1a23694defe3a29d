/*
 * Reads WAV sounds and sums the playing voices into one float stream. Sound holds its samples in
 * memory, while WavStream reads them from its open file as they are needed. start() takes a slot
 * through begin(), which decides once whether the voice is mixed directly or through an SDL
 * converter. Each render() then draws source bytes through pull(), by way of mixDirect() or of
 * feed() and the converter, and adds them to the output. Nothing here locks the shared voices, so
 * callers must keep these calls from overlapping.
 */
#include "engine/backends/sdl/voice_mixer.hpp"

#include <algorithm>
#include <cstring>

namespace engine::sdl {

namespace {
// How much of a source is read at a time.
constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kFramesPerPut = 256;

// Built byte by byte, so the value is the same whatever the host's byte order. The casts precede
// the shifts because a high byte shifted by 24 would not fit a signed int.
Uint32 le32(const Uint8* p) {
    return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 |
           static_cast<Uint32>(p[2]) << 16 | static_cast<Uint32>(p[3]) << 24;
}
Uint16 le16(const Uint8* p) {
    return static_cast<Uint16>(p[0] | p[1] << 8);
}
bool readExactly(SDL_RWops* file, Uint8* out, std::size_t bytes) {
    return SDL_RWread(file, out, 1, bytes) == bytes;
}
}  // namespace

// --- Sound ---

std::shared_ptr<const Sound> Sound::load(const std::filesystem::path& file, std::string& why) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
        why = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<Sound> sound(new Sound());
    sound->m_format = {spec.format, spec.channels, spec.freq};
    sound->m_data = data;
    // Drops a trailing partial frame: 1003 bytes of 16-bit stereo, 4 bytes a frame, become 1000.
    sound->m_bytes = bytes - bytes % static_cast<Uint32>(sound->m_format.frameBytes());
    return sound;
}

Sound::~Sound() {
    SDL_FreeWAV(m_data);
}

// --- WavStream ---

std::unique_ptr<WavStream> WavStream::open(const std::filesystem::path& path, std::string& why) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        why = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<WavStream> stream(new WavStream());
    // The stream owns the file from here, so each refusal below closes it through the destructor.
    stream->m_file = file;
    const auto refuse = [&](const char* reason) {
        why = reason;
        return nullptr;
    };
    Uint8 riff[12];
    if (!readExactly(file, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return refuse("not a WAV file");
    }
    bool haveFormat = false;
    Uint8 head[8];
    // Walks the chunks, each an 8-byte head of name and size followed by its body. Chunks of other
    // names are skipped; a 27-byte one moves the file on by 28.
    while (readExactly(file, head, sizeof head)) {
        const Uint32 size = le32(head + 4);
        Sint64 skip = static_cast<Sint64>(size) + size % 2;  // chunks are padded to even sizes
        if (std::memcmp(head, "fmt ", 4) == 0) {
            Uint8 fmt[40]{};
            if (size < 16 || !readExactly(file, fmt, std::min<Uint32>(size, sizeof fmt)))
                return refuse("damaged format chunk");
            Uint16 tag = le16(fmt);
            // The extensible form keeps the real sample tag in the first two bytes of its
            // sub-format at offset 24, hence the need for at least 26 bytes.
            if (tag == 0xfffe && size >= 26) tag = le16(fmt + 24);  // WAVE_FORMAT_EXTENSIBLE
            const int channels = le16(fmt + 2);
            const int rate = static_cast<int>(le32(fmt + 4));
            const int bits = le16(fmt + 14);
            SDL_AudioFormat format = 0;
            if (tag == 1 && bits == 8) format = AUDIO_U8;
            if (tag == 1 && bits == 16) format = AUDIO_S16LSB;
            if (tag == 1 && bits == 32) format = AUDIO_S32LSB;
            if (tag == 3 && bits == 32) format = AUDIO_F32LSB;
            if (format == 0 || channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
                return refuse("not PCM samples of 8, 16 or 32 bits");
            stream->m_format = {format, channels, rate};
            haveFormat = true;
            skip = size - std::min<Uint32>(size, sizeof fmt) + size % 2;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return refuse("samples before their format");
            stream->m_dataStart = SDL_RWtell(file);
            // A file cut short plays what it has.
            const Sint64 rest = SDL_RWsize(file) - stream->m_dataStart;
            std::size_t bytes = std::min<Sint64>(size, std::max<Sint64>(rest, 0));
            stream->m_dataBytes = bytes - bytes % stream->m_format.frameBytes();
            return stream;
        }
        if (skip > 0 && SDL_RWseek(file, skip, RW_SEEK_CUR) < 0) break;
    }
    return refuse("no samples in the file");
}

WavStream::~WavStream() {
    if (m_file) SDL_RWclose(m_file);
}

std::size_t WavStream::read(Uint8* out, std::size_t bytes) {
    // Stops at the end of the data chunk, so chunks that follow the samples are not played.
    // m_position moves by at most what was left, which keeps the subtraction from wrapping below
    // zero.
    bytes = std::min(bytes, m_dataBytes - m_position);
    bytes -= bytes % m_format.frameBytes();
    if (bytes == 0) return 0;
    const std::size_t got = SDL_RWread(m_file, out, 1, bytes);
    const std::size_t whole = got - got % m_format.frameBytes();
    m_position += got;
    // A partial frame leaves the file off a frame boundary, where later reads would mix up
    // channels and bytes. Moving to the end makes read() return 0 until rewind() puts the file
    // back.
    if (whole != got) m_position = m_dataBytes;  // a read error: the end of this sound
    return whole;
}

bool WavStream::rewind() {
    m_position = 0;
    return SDL_RWseek(m_file, m_dataStart, RW_SEEK_SET) == m_dataStart;
}

// --- VoiceMixer ---

VoiceMixer::VoiceMixer(int rate, int channels)
    : m_rate(rate), m_channels(channels), m_scratch(8192), m_chunk(kChunkBytes / sizeof(Sint16)) {}

VoiceMixer::~VoiceMixer() {
    stopAll();
}

// The converter is a raw pointer and must be freed before the reset overwrites it. The reset drops
// the voice's share of a Sound, or its stream with the open file, and sets the id to 0, which
// frees the slot.
void VoiceMixer::release(Voice& v) {
    if (v.convert) SDL_FreeAudioStream(v.convert);
    v = Voice{};
}

// A voice is its slot + 1 in the low byte and a generation in the bits above.
int VoiceMixer::begin(const SampleFormat& from, bool loop, float volume, Voice*& voice) {
    int slot = 0;
    // A finished voice keeps its id and its source until its slot is taken here or it is stopped;
    // render() releases nothing itself.
    while (slot < kMaxVoices && m_voices[slot].id != 0 && !m_voices[slot].over)
        ++slot;
    if (slot == kMaxVoices) return 0;
    Voice& v = m_voices[slot];
    release(v);
    // Mono 16-bit samples at the mix's rate (every sound the game makes) are mixed as they
    // are; anything else goes through a converter.
    v.direct = from.format == AUDIO_S16SYS && from.channels == 1 && from.rate == m_rate;
    if (!v.direct) {
        v.convert = SDL_NewAudioStream(from.format, static_cast<Uint8>(from.channels), from.rate,
                                       AUDIO_F32SYS, static_cast<Uint8>(m_channels), m_rate);
        if (!v.convert) return 0;
    }
    v.frameBytes = static_cast<std::size_t>(from.frameBytes());
    // The generation runs from 1 to 0x3fffff, so the id is never 0 and stays positive after the
    // shift by 8. The first voice, in slot 0, gets 1 << 8 | 1 = 257; if the next start takes slot
    // 0 again, it gets 513.
    m_generation = m_generation % 0x3fffff + 1;
    v.id = m_generation << 8 | (slot + 1);
    v.loop = loop;
    v.volume = std::clamp(volume, 0.f, 1.f);
    m_used = std::max(m_used, slot + 1);
    voice = &v;
    return v.id;
}

int VoiceMixer::start(std::shared_ptr<const Sound> sound, bool loop, float volume) {
    if (!sound) return 0;
    Voice* v = nullptr;
    const int id = begin(sound->format(), loop, volume, v);
    if (id != 0) v->sound = std::move(sound);
    return id;
}

int VoiceMixer::start(std::unique_ptr<WavStream> stream, bool loop, float volume) {
    if (!stream) return 0;
    Voice* v = nullptr;
    const int id = begin(stream->format(), loop, volume, v);
    if (id != 0) v->stream = std::move(stream);
    return id;
}

VoiceMixer::Voice* VoiceMixer::find(int voice) {
    const int slot = (voice & 0xff) - 1;
    // The slot alone is not enough: 257 and 513 both mean slot 0, and only the number stored there
    // now is found. For a stale one stop() and setVolume() do nothing and playing() is false.
    if (voice == 0 || slot < 0 || slot >= kMaxVoices || m_voices[slot].id != voice) return nullptr;
    return &m_voices[slot];
}

const VoiceMixer::Voice* VoiceMixer::find(int voice) const {
    return const_cast<VoiceMixer*>(this)->find(voice);
}

void VoiceMixer::stop(int voice) {
    if (Voice* v = find(voice)) release(*v);
}

void VoiceMixer::stopAll() {
    for (Voice& v : m_voices)
        release(v);
    m_used = 0;
}

void VoiceMixer::setVolume(int voice, float volume) {
    if (Voice* v = find(voice)) v->volume = std::clamp(volume, 0.f, 1.f);
}

bool VoiceMixer::playing(int voice) const {
    const Voice* v = find(voice);
    return v && !v->over;
}

bool VoiceMixer::anyPlaying() const {
    for (int slot = 0; slot < m_used; ++slot)
        if (m_voices[slot].id != 0 && !m_voices[slot].over) return true;
    return false;
}

// Copies the voice's next source bytes (whole frames), a loop going on from its start; fewer
// than asked only at the end of the sound.
std::size_t VoiceMixer::pull(Voice& v, Uint8* out, std::size_t bytes) {
    std::size_t got = 0;
    // Guards against an endless loop: a source that gives nothing right after a restart ends the
    // pull. With data, a looping 100-byte sound asked for 256 bytes gives 100, 100 and 56 and then
    // stands at offset 56.
    bool rewound = false;
    while (got < bytes) {
        std::size_t n = 0;
        if (v.sound) {
            n = std::min(bytes - got, v.sound->bytes() - v.offset);
            if (n > 0) std::memcpy(out + got, v.sound->data() + v.offset, n);
            v.offset += n;
        } else {
            n = v.stream->read(out + got, bytes - got);
        }
        if (n > 0) {
            got += n;
            rewound = false;
            continue;
        }
        // A loop starts over, unless it has nothing to give even from its start.
        if (!v.loop || rewound) break;
        rewound = true;
        v.offset = 0;
        if (v.stream && !v.stream->rewind()) break;
    }
    return got;
}

// Hands the voice's converter source samples until it holds `wanted` bytes of output or the
// source has ended.
void VoiceMixer::feed(Voice& v, std::size_t wanted) {
    auto* chunk = reinterpret_cast<Uint8*>(m_chunk.data());
    // SDL's converter drops samples when one piece handed over grows past its work buffer
    // (SDL 2.26, raising the rate): a few hundred frames at a time keep every one.
    const std::size_t asked = std::min(kChunkBytes, kFramesPerPut * v.frameBytes);
    while (!v.drained && static_cast<std::size_t>(SDL_AudioStreamAvailable(v.convert)) < wanted) {
        std::size_t got = pull(v, chunk, asked);
        if (got > 0 && SDL_AudioStreamPut(v.convert, chunk, static_cast<int>(got)) != 0) got = 0;
        if (got < asked) {
            // The converter holds back some samples while it waits for more input; the flush makes
            // that tail available, and `drained` keeps feed() from pulling again.
            SDL_AudioStreamFlush(v.convert);
            v.drained = true;
        }
    }
}

void VoiceMixer::mixDirect(Voice& v, float* out, int frames) {
    const float gain = v.volume / 32768.f;
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(frames)) {
        const std::size_t piece = std::min(static_cast<std::size_t>(frames) - done, m_chunk.size());
        const std::size_t got =
            pull(v, reinterpret_cast<Uint8*>(m_chunk.data()), piece * sizeof(Sint16)) /
            sizeof(Sint16);
        float* at = out + done * m_channels;
        for (std::size_t i = 0; i < got; ++i) {
            const float x = static_cast<float>(m_chunk[i]) * gain;
            for (int c = 0; c < m_channels; ++c)
                *at++ += x;
        }
        done += got;
        if (got < piece) {
            v.over = true;
            return;
        }
    }
}

void VoiceMixer::render(float* out, int frames) {
    const std::size_t samples = static_cast<std::size_t>(frames) * m_channels;
    std::fill(out, out + samples, 0.f);
    if (m_scratch.size() < samples) m_scratch.resize(samples);
    const std::size_t wanted = samples * sizeof(float);
    for (int slot = 0; slot < m_used; ++slot) {
        Voice& v = m_voices[slot];
        if (v.id == 0 || v.over) continue;
        if (v.direct) {
            mixDirect(v, out, frames);
            continue;
        }
        feed(v, wanted);
        const int got = SDL_AudioStreamGet(v.convert, m_scratch.data(), static_cast<int>(wanted));
        const std::size_t mixed = got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0;
        for (std::size_t i = 0; i < mixed; ++i)
            out[i] += m_scratch[i] * v.volume;
        // `drained` alone does not end a voice, because the converter may still hold output for
        // later renders.
        if (got < 0 || (v.drained && SDL_AudioStreamAvailable(v.convert) == 0)) v.over = true;
    }
    // Clamping waits until the voices are summed: 0.8 and 0.7 make 1.5 and are cut to 1, while
    // 0.8, 0.7 and -0.9 give 0.6 uncut.
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine::sdl
