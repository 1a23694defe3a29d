// Pictures are judged by their first bytes before anything decodes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/drawing/picture_header.hpp"

namespace {

// Big-endian, as PNG stores its numbers: 1080 gives the bytes 00 00 04 38.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// The signature and an IHDR chunk claiming the given size: a 33-byte "picture".
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The literal with zero bytes needs its explicit length, or the string would end at the first
    // zero. 13 is the length of the IHDR data: 4 + 4 + 5. The last be32(0) holds the place of the
    // chunk's checksum.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}
std::string jpegHeader(std::uint16_t w, std::uint16_t h) {
    std::string app0("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    std::string sof("\xFF\xC0\x00\x11\x08", 5);
    // JPEG stores the height before the width. With the ten filler bytes the segment reaches its
    // stated length of 0x11 = 17: 2 + 1 + 4 + 10.
    sof += {char(h >> 8), char(h), char(w >> 8), char(w)};
    return app0 + sof + std::string(10, '\x01');
}

// The limits are tried from both sides: 8192 x 4096 is exactly 32 Mpx (33554432) and passes, 8192
// x 8192 breaks only the total, and 9000 x 10 only the side. The 20 bytes of "cut.png" end after
// the width, before the height.
TEST(PictureHeader, RefusesWhatNoDecoderShouldBeGiven) {
    struct Case {
        std::string bytes;
        const char* name;
        const char* why;  // nullptr: accepted
    } cases[] = {
        {pngHeader(1080, 1920), "view.png", nullptr},
        {pngHeader(8192, 4096), "wide.PNG", nullptr},
        {jpegHeader(640, 480), "photo.jpg", nullptr},
        {pngHeader(60000, 60000), "bomb.png", "its header gives 60000 x 60000 pixels, more than"},
        {pngHeader(20000, 20000), "big.png", "more than the 8192 a side and 32 Mpx"},
        {pngHeader(8192, 8192), "square.png", "more than the 8192 a side and 32 Mpx"},
        {pngHeader(9000, 10), "strip.png", "more than the 8192 a side"},
        {pngHeader(0, 10), "flat.png", "its header gives a size of 0 x 10"},
        {"just some words\n", "notes.png", "not a PNG file"},
        {"", "empty.png", "the file is empty"},
        {pngHeader(10, 10).substr(0, 20), "cut.png", "the PNG file ends inside its header"},
        {jpegHeader(10, 10), "photo.png", "a JPEG file named as PNG"},
        {pngHeader(10, 10), "view.jpeg", "a PNG file named as JPEG"},
        {jpegHeader(10, 10).substr(0, 22), "cut.jpg", "the JPEG file has no readable frame header"},
        {pngHeader(10, 10), "view.gif", "not a picture the game reads"},
    };
    for (auto& c : cases) {
        std::string why;
        auto header = engine::readPictureHeader(c.bytes, c.name, why);
        if (!c.why) {
            EXPECT_TRUE(header) << c.name << ": " << why;
        } else {
            EXPECT_FALSE(header) << c.name;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
    // Acceptance alone does not show that the size was read right; unequal sides would reveal a
    // swap.
    std::string why;
    auto jpeg = engine::readPictureHeader(jpegHeader(640, 480), "a.jpg", why);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 640u);
    EXPECT_EQ(jpeg->height, 480u);
}

}  // namespace
