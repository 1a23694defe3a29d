#pragma once
// Reads back the WAV files the sound tool writes, checking the header field by field the way
// a strict decoder would, so that a file a phone refuses also fails here.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tools_test {

struct WavFile {
    int rate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

inline std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// A canonical 44-byte-header, 16-bit PCM, mono file; anything else is reported in `why`.
inline std::optional<WavFile> readWav(const std::filesystem::path& path, std::string& why) {
    auto fail = [&why](const char* reason) -> std::optional<WavFile> {
        why = reason;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    auto text = [&](std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
    if (b.size() < 44) return fail("shorter than a header");
    if (text(0) != "RIFF" || text(8) != "WAVE") return fail("not RIFF/WAVE");
    if (le(b, 4, 4) != b.size() - 8) return fail("RIFF size does not match file");
    if (text(12) != "fmt " || le(b, 16, 4) != 16) return fail("bad fmt chunk");
    const std::uint32_t format = le(b, 20, 2), channels = le(b, 22, 2), rate = le(b, 24, 4);
    const std::uint32_t byteRate = le(b, 28, 4), align = le(b, 32, 2), bits = le(b, 34, 2);
    if (format != 1) return fail("not integer PCM");
    if (channels != 1) return fail("not mono");
    if (rate != 22050 && rate != 44100) return fail("unexpected rate");
    if (bits != 16 || align != 2 || byteRate != rate * 2)
        return fail("not 16-bit or inconsistent rates");
    if (text(36) != "data" || le(b, 40, 4) != b.size() - 44)
        return fail("data chunk does not fill the file");
    if ((b.size() - 44) % 2 != 0) return fail("odd data size");
    WavFile w;
    w.rate = static_cast<int>(rate);
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)));
    return w;
}

}  // namespace tools_test
