/*
 * Finds a picture's format and size from its leading bytes without decoding it. The name's ending
 * sets the format to expect, the first bytes must agree with it, and the PNG or JPEG reader then
 * fetches width and height, which are checked against the limits. Each refusal fills the caller's
 * text with a reason and returns nothing. The file variant only decides how many bytes to load
 * before handing them to the same checks.
 */
#include "engine/drawing/picture_header.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/file_bytes.hpp"

namespace engine {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// Where a JPEG keeps its size: the frame header, which may follow many kilobytes of metadata.
constexpr std::size_t kJpegSearch = 1 << 20;

// Each byte is made unsigned before widening, or one such as 0x89 could be sign-extended and spoil
// the higher bits. The bytes 00 00 04 38 give 1080. The caller makes sure that four bytes exist at
// this offset.
std::uint32_t be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) |
           (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
std::uint32_t be16(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint32_t(std::uint8_t(b[at + 1]));
}

// Takes what follows the last dot: "a.b.PNG" gives "png", and a name without a dot gives an empty
// text, which matches no format.
std::string lowerExtension(std::string_view name) {
    auto dot = name.rfind('.');
    std::string ext(dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

const char* sniff(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return "PNG";
    if (bytes.size() >= 3 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8 &&
        std::uint8_t(bytes[2]) == 0xFF)
        return "JPEG";
    return nullptr;
}

// The 29 bytes asked for are the signature (8), the chunk's length and type (8) and its data (13).
// That puts the length at 8, the type at 12, the width at 16 and the height at 20. The CRC is not
// checked.
bool pngSize(std::string_view b, PictureHeader& out, std::string& why) {
    // Signature, then the IHDR chunk: length 13, type, width, height, five bytes, CRC.
    if (b.size() < 8 + 8 + 13) {
        why = "the PNG file ends inside its header";
        return false;
    }
    if (be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") {
        why = "the PNG file does not begin with its IHDR header";
        return false;
    }
    out.width = be32(b, 16);
    out.height = be32(b, 20);
    return true;
}

// Hops from segment to segment, starting after the two-byte start marker, until a frame header
// turns up. Leaving the loop by a break or by running out of bytes ends in the one message at the
// bottom.
bool jpegSize(std::string_view b, PictureHeader& out, std::string& why) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (std::uint8_t(b[at]) != 0xFF) break;
        const std::uint8_t marker = std::uint8_t(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone with no length after them, so reading one would take the next
        // marker for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20. A length below 2 is impossible and ends the walk.
        const std::uint32_t length = be16(b, at + 2);
        if (length < 2) break;
        // C4, C8 and CC lie in the range of frame markers but mean Huffman tables, a reserved
        // extension and arithmetic coding conditions.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker (2), length (2), sample precision (1), height (2) and width (2) make nine
            // bytes; the height comes before the width.
            if (at + 9 > b.size()) break;
            out.height = be16(b, at + 5);
            out.width = be16(b, at + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end, or scan data before any frame
        at += 2 + length;
    }
    why = "the JPEG file has no readable frame header";
    return false;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view bytes, std::string_view name,
                                               std::string& why) {
    const std::string ext = lowerExtension(name);
    const char* expected = ext == "png"                      ? "PNG"
                           : (ext == "jpg" || ext == "jpeg") ? "JPEG"
                                                             : nullptr;
    if (!expected) {
        why = "not a picture the game reads (its name must end in .png, .jpg or .jpeg)";
        return std::nullopt;
    }
    if (bytes.empty()) {
        why = "the file is empty";
        return std::nullopt;
    }
    const char* format = sniff(bytes);
    if (!format) {
        why = std::string("not a ") + expected + " file (its first bytes are of no picture)";
        return std::nullopt;
    }
    if (std::string_view(format) != expected) {
        why = std::string("a ") + format + " file named as " + expected;
        return std::nullopt;
    }
    PictureHeader header;
    header.format = format;
    if (!(format == std::string_view("PNG") ? pngSize(bytes, header, why)
                                            : jpegSize(bytes, header, why)))
        return std::nullopt;
    const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
    if (header.width == 0 || header.height == 0) {
        why = "its header gives a size of " + size;
        return std::nullopt;
    }
    // Both limits are inclusive: 8192 x 4096 is exactly 32 Mpx and passes, while 8192 x 8192 keeps
    // to the side limit but has too many pixels.
    if (header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
        std::uint64_t(header.width) * header.height > kMaxPicturePixels) {
        why = "its header gives " + size + " pixels, more than the " +
              std::to_string(kMaxPictureSide) + " a side and " +
              std::to_string(kMaxPicturePixels / (1024 * 1024)) + " Mpx in all a picture may have";
        return std::nullopt;
    }
    return header;
}

std::optional<PictureHeader> readPictureHeader(const std::filesystem::path& file,
                                               std::string& why) {
    // A PNG says all in its first 33 bytes; only a JPEG needs more.
    auto bytes = readFileBytes(file, 64);
    if (!bytes) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Exactly 64 bytes means that the file may go on, so a JPEG is read again up to the search
    // limit; a shorter one is already here whole.
    const char* format = sniff(*bytes);
    if (format != nullptr && std::string_view(format) == "JPEG" && bytes->size() == 64)
        bytes = readFileBytes(file, kJpegSearch);
    if (!bytes) {
        why = "cannot be read";
        return std::nullopt;
    }
    return readPictureHeader(*bytes, file.filename().string(), why);
}

}  // namespace engine
