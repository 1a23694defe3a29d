// Phones draw the 1080-pixel-wide canvas at about 3 device pixels a CSS pixel, so a picture
// shown larger than its own pixels at that canvas looks blurred. Every picture of every shipped
// scene, at the size the scene shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

// The width and height in a PNG's header; zeros when the file is not a PNG.
std::array<std::uint32_t, 2> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return {0, 0};
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) {
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
               (std::uint32_t(h[at + 2]) << 8) | std::uint32_t(h[at + 3]);
    };
    return {be(16), be(20)};
}

TEST(SharpPictures, NoPictureOfAShippedSceneIsShownLargerThanItsPixels) {
    std::vector<std::string> blurred;
    int checked = 0;
    for (const char* scene : {"splash", "gdpr", "title", "room1", "ending1", "ending2"}) {
        support::GameHarness h(RE_ASSETS_DIR, scene);
        ASSERT_TRUE(h.started()) << scene;
        h.frames(2);
        for (auto& o : h.engine().objects()) {
            auto* image = o->getComponent<engine::Image>();
            if (!image || image->picture->empty()) continue;
            auto [pw, ph] = pngSize(std::filesystem::path(RE_ASSETS_DIR) / image->picture->path);
            if (pw == 0) continue;  // not a PNG of the game's own (the flags are checked apart)
            ++checked;
            engine::RectF r = h.engine().canvasRect(*o);
            double w = r.w, hh = r.h;
            if (image->preserveAspect) {
                double s = std::min(r.w / pw, r.h / ph);
                w = pw * s, hh = ph * s;
            }
            if (w > pw * 1.02 + 1 || hh > ph * 1.02 + 1)
                blurred.push_back(std::string(scene) + ": " + o->name() + " shows " +
                                  image->picture->path + " (" + std::to_string(pw) + "x" +
                                  std::to_string(ph) + ") at " + std::to_string(int(w)) + "x" +
                                  std::to_string(int(hh)));
        }
    }
    EXPECT_GT(checked, 200);
    for (auto& b : blurred)
        ADD_FAILURE() << b;
}

}  // namespace
