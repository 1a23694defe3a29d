#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest picture the game decodes: 8192 pixels on a side and 32 Mpx in all (128 MB once
// decoded). The game's own pictures are at most 1080 x 1920; a file claiming more is refused
// from its header, before a decoder spends seconds and gigabytes on it.
inline constexpr std::uint32_t kMaxPictureSide = 8192;
inline constexpr std::uint64_t kMaxPicturePixels = 32ull * 1024 * 1024;

struct PictureHeader {
    const char* format = "";  // "PNG" or "JPEG"
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads what a picture's first bytes say: its format, which must be the one its name ends
// with (.png, .jpg, .jpeg), and its size, which must lie within the limits above. Nothing
// comes back when the file cannot serve as a picture; `why` then says why in a few words.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes, std::string_view name,
                                               std::string& why);
// The same for a file, reading no more of it than its header needs.
std::optional<PictureHeader> readPictureHeader(const std::filesystem::path& file, std::string& why);

}  // namespace engine
