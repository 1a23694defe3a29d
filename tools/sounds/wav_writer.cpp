/*
 * Turns a buffer of float samples into a WAV image in memory, then puts it on disk. The size
 * checks come first, so a rejected call touches no file. The byte helpers append in order, so the
 * sequence of calls is the file layout.
 */
#include "tools/sounds/wav_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace sounds {

namespace {

void put16(std::vector<char>& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, so 0x12345678 is stored as 78 56 34 12 whatever the host's byte order.
void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// The array type admits only four-character literals; the terminating zero is not copied.
void tag(std::vector<char>& out, const char (&fourcc)[5]) {
    out.insert(out.end(), fourcc, fourcc + 4);
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const Buffer& samples, int rate,
              std::string& error) {
    constexpr std::uint32_t kHeader = 44;
    if (rate <= 0) {
        error = "bad sample rate";
        return false;
    }
    // Keeps header plus two bytes per sample within 32 bits, so the size sums below cannot wrap.
    if (samples.size() > (std::numeric_limits<std::uint32_t>::max() - kHeader) / 2) {
        error = "too long for a WAV file";
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(kHeader + dataBytes);
    tag(bytes, "RIFF");
    // Leaves out the first 8 bytes, the tag and this field: 100 samples give 236.
    put32(bytes, kHeader - 8 + dataBytes);
    tag(bytes, "WAVE");
    tag(bytes, "fmt ");
    put32(bytes, 16);  // size of the format block
    put16(bytes, 1);   // integer PCM
    put16(bytes, 1);   // mono
    put32(bytes, static_cast<std::uint32_t>(rate));
    put32(bytes, static_cast<std::uint32_t>(rate) * 2);  // bytes per second
    put16(bytes, 2);                                     // bytes per sample frame
    put16(bytes, 16);                                    // bits per sample
    tag(bytes, "data");
    put32(bytes, dataBytes);
    for (float s : samples) {
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // Scaling by 32767 keeps both ends in range: -1 becomes -32767, and 0.5 rounds to 16384.
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        put16(bytes, static_cast<std::uint16_t>(v));
    }

    std::filesystem::path partial = path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create " + partial.string();
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes, so the check after it also catches late write errors.
        out.close();
        if (!out) {
            error = "cannot write " + partial.string();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // The message must be built before the removal, which overwrites ec.
        error = "cannot move " + partial.string() + " into place: " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace sounds
