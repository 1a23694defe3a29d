#include <gtest/gtest.h>

#include "engine/backends/sdl/letterbox.hpp"

namespace {

using engine::sdl::Letterbox;

TEST(Letterbox, FitsTheWholeCanvasCentredWithBars) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {1080, 1920, 1, 0, 0},              // the canvas' own size
        {540, 960, 0.5f, 0, 0},             // same shape, smaller
        {1920, 1080, 0.5625f, 656.25f, 0},  // landscape: bars left and right
        {1080, 2400, 1, 0, 240},            // a tall phone: bars above and below
        {600, 900, 0.46875f, 46.875f, 0},
    };
    for (const auto& c : cases) {
        Letterbox b = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(b.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(b.offsetY, c.offsetY) << c.w << "x" << c.h;
        auto v = b.viewport();
        EXPECT_LE(v.x + v.w, static_cast<float>(c.w) + 0.01f);
        EXPECT_LE(v.y + v.h, static_cast<float>(c.h) + 0.01f);
    }
}

TEST(Letterbox, MapsScreenPointsBackToTheCanvasPointsTheyShow) {
    Letterbox b = Letterbox::fit(1920, 1080);
    for (auto [x, y] : {std::pair{0.f, 0.f}, {540.f, 960.f}, {1079.f, 1919.f}, {-10.f, 5.f}}) {
        auto s = b.toScreen(x, y);
        auto c = b.toCanvas(s.x, s.y);
        EXPECT_NEAR(c.x, x, 1e-3);
        EXPECT_NEAR(c.y, y, 1e-3);
    }
    // A point in a bar lies outside the canvas, so it touches nothing.
    auto c = b.toCanvas(100, 500);
    EXPECT_LT(c.x, 0);
}

TEST(PixelRatio, ConvertsWindowPointsOfHighDensityScreens) {
    auto r = engine::sdl::PixelRatio::of(540, 960, 1080, 1920);
    EXPECT_FLOAT_EQ(r.x, 2);
    EXPECT_FLOAT_EQ(r.y, 2);
    auto none = engine::sdl::PixelRatio::of(0, 0, 1080, 1920);
    EXPECT_FLOAT_EQ(none.x, 1);
}

}  // namespace
