// Screenshots of a headless run are drawn by the window's own painter: these check the pixels
// that matter on a small fixture scene.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>

#include "engine/backends/sdl/offscreen_canvas.hpp"
#include "game/state/fade_manager.hpp"
#include "tests/engine/sdl/pixels.hpp"
#include "tests/support/harness.hpp"

namespace {

using sdltest::brightPixels;
using sdltest::near;
using sdltest::pixel;
using sdltest::Rgb;

const Rgb kBackground{51, 51, 51};
const Rgb kRed{230, 20, 20};
const Rgb kBlue{40, 90, 230};

struct Outcome {
    int status;
    std::string output;
};

Outcome headless(const std::string& script, const support::TempDir& dir) {
    auto file = dir.path() / "script.jsonl";
    std::ofstream(file) << script;
    std::string command = std::string(RE_GAME_EXE) + " --headless --assets " + RE_FIXTURES_DIR +
                          "/sdl --scene shot --script " + file.string() + " 2>&1";
    Outcome run{-1, {}};
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            run.output += buf;
        run.status = pclose(p);
    }
    return run;
}

TEST(HeadlessScreenshot, ShowsPicturesAndTextsButNothingHidden) {
    support::TempDir dir;
    auto png = dir.path() / "shot.png";
    Outcome run = headless(
        "{\"do\":\"frames\",\"n\":1}\n{\"do\":\"screenshot\",\"file\":\"" + png.string() + "\"}\n",
        dir);
    ASSERT_EQ(run.status, 0) << run.output;
    auto shot = sdltest::asArgb(engine::sdl::SurfacePtr(IMG_Load(png.c_str())).get());
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 1080);
    ASSERT_EQ(shot->h, 1920);

    EXPECT_TRUE(near(pixel(shot.get(), 20, 20), kBackground));
    EXPECT_TRUE(near(pixel(shot.get(), 270, 300), kRed));  // the picture, scaled up from 8 x 8
    EXPECT_TRUE(near(pixel(shot.get(), 72, 102), kRed));
    EXPECT_TRUE(near(pixel(shot.get(), 60, 90), kBackground));
    EXPECT_TRUE(near(pixel(shot.get(), 810, 300), kBackground));  // the hidden picture
    // A 2:1 picture kept in proportion inside a square: blue in the middle band only.
    EXPECT_TRUE(near(pixel(shot.get(), 540, 760), kBlue));
    EXPECT_TRUE(near(pixel(shot.get(), 540, 600), kBackground));
    EXPECT_TRUE(near(pixel(shot.get(), 540, 920), kBackground));

    // Each line of text, Latin with accents, Cyrillic, Japanese, leaves white strokes in its
    // own band, centred; the hidden one leaves none.
    for (int centre : {1160, 1360, 1560}) {
        int bright = brightPixels(shot.get(), 40, centre - 60, 1040, centre + 60);
        EXPECT_GT(bright, 1500) << "text band at " << centre;
        EXPECT_EQ(brightPixels(shot.get(), 40, centre - 60, 300, centre + 60), 0);
        EXPECT_EQ(brightPixels(shot.get(), 780, centre - 60, 1040, centre + 60), 0);
    }
    EXPECT_EQ(brightPixels(shot.get(), 0, 1700, 1080, 1820), 0);
}

TEST(HeadlessScreenshot, ALineWithoutAFileNameIsRefused) {
    support::TempDir dir;
    Outcome run = headless("{\"do\":\"screenshot\"}\n", dir);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("\"screenshot\" needs \"file\""), std::string::npos) << run.output;
}

// The fader's black, drawn in screen pixels above everything, at its opacities.
class FadeScreenshot : public ::testing::Test {
  protected:
    support::GameHarness h{"sdl", "shot"};
    engine::sdl::OffscreenCanvas canvas{h.engine().assetsDir(), h.engine().log(), "English"};

    game::FadeManager& fader() { return *h.engine().findFirst<game::FadeManager>(); }
    SDL_Surface* shoot() {
        canvas.drawEngine(h.engine());
        return canvas.surface();
    }
};

TEST_F(FadeScreenshot, CoversTheWholeScreenAtFullOpacity) {
    ASSERT_TRUE(h.started());
    ASSERT_TRUE(canvas.ready());
    fader().LoadLevel("shot", 0.5f);
    for (int i = 0; i < 120 && fader().alpha() < 1; ++i)
        h.frames(1);
    ASSERT_TRUE(fader().fading());
    ASSERT_EQ(fader().alpha(), 1.f);

    auto shot = sdltest::asArgb(shoot());
    int lit = 0;
    for (int y = 0; y < shot->h; y += 3)
        for (int x = 0; x < shot->w; x += 3) {
            Rgb p = pixel(shot.get(), x, y);
            if (p.r || p.g || p.b) ++lit;
        }
    EXPECT_EQ(lit, 0);
}

TEST_F(FadeScreenshot, DarkensThePictureByItsOpacityOnTheWay) {
    fader().LoadLevel("shot", 0.5f);
    for (int i = 0; i < 120 && fader().alpha() < 0.4f; ++i)
        h.frames(1);
    float a = fader().alpha();
    ASSERT_GT(a, 0.3f);
    ASSERT_LT(a, 0.7f);
    auto shot = sdltest::asArgb(shoot());
    Rgb p = pixel(shot.get(), 270, 300);
    EXPECT_NEAR(p.r, kRed.r * (1 - a), 6);
    EXPECT_NEAR(p.g, kRed.g * (1 - a), 6);

    // Once the change is over nothing covers the scene any more.
    for (int i = 0; i < 200 && fader().fading(); ++i)
        h.frames(1);
    EXPECT_TRUE(near(pixel(sdltest::asArgb(shoot()).get(), 270, 300), kRed));
}

}  // namespace
