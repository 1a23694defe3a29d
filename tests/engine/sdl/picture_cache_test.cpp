// The window's pictures decoded ahead on a worker: drawn exactly as a picture decoded when
// first drawn, kept within the memory budget over a long walk, decoded before they are needed
// when forecast, and let go once the scene cannot show them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "tests/engine/sdl/painter_canvas.hpp"
#include "tests/engine/sdl/pixels.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::RectF;
using engine::sdl::CanvasPainter;
using engine::sdl::Letterbox;
using engine::sdl::PictureLoading;
using engine::sdl::SurfacePtr;
using sdltest::picture;
using sdltest::writePng;

struct Canvas : sdltest::PainterCanvas {
    using PainterCanvas::PainterCanvas;

    // Prepares the frame until its pictures are there (the worker decodes meanwhile), and
    // tells whether they were there at the first try.
    bool prepare(const DrawList& list, const std::vector<std::string>& soon, bool sceneChanged) {
        const DrawList* lists[] = {&list};
        bool first = painter.prepare(lists, soon, box, sceneChanged);
        for (int i = 0; i < 10000 && !painter.prepare(lists, soon, box, false); ++i)
            SDL_Delay(1);
        return first;
    }
    // Lets the worker finish what was forecast and uploads it, frame by frame.
    void settle(const DrawList& list, const std::vector<std::string>& soon) {
        const DrawList* lists[] = {&list};
        for (int i = 0; i < 10000 && painter.hasWork(); ++i) {
            painter.prepare(lists, soon, box, false);
            SDL_Delay(1);
        }
    }
};

class PictureCache : public ::testing::Test {
  protected:
    support::TempDir dir;
    engine::Log log;
    engine::sdl::FontLibrary fonts{log, "English"};
};

TEST_F(PictureCache, APictureDecodedAheadIsDrawnExactlyAsOneDecodedWhenDrawn) {
    writePng(dir.path() / "pictures/pattern.png", 1000, 700, 0, true);
    std::string path = "pictures/pattern.png";
    DrawList list;
    list.items = {picture(path, {40, 300, 1000, 700})};
    list.items.push_back(picture(path, {100, 1200, 500, 350}));
    list.items.back().preserveAspect = true;
    list.items.back().rect.w = 800;  // wider than the picture's shape: it keeps its aspect
    // A window half the canvas' size: both keep the picture at half its size.
    Canvas now(dir.path(), 540, 960, PictureLoading::WhenDrawn, log, fonts);
    Canvas ahead(dir.path(), 540, 960, PictureLoading::Ahead, log, fonts);
    now.frame(list);
    ahead.prepare(list, {}, true);
    EXPECT_TRUE(ahead.painter.uploaded(path));
    ahead.frame(list);
    EXPECT_EQ(ahead.painter.picturesDecoded(), 1u);
    EXPECT_EQ(ahead.painter.pictureBytes(), 500u * 350 * 4);
    EXPECT_EQ(now.painter.pictureBytes(), 500u * 350 * 4);
    ASSERT_EQ(now.surface->pitch, ahead.surface->pitch);
    EXPECT_EQ(std::memcmp(now.surface->pixels, ahead.surface->pixels,
                          static_cast<std::size_t>(now.surface->pitch) * now.surface->h),
              0);
    // Not blank: the pattern is there.
    EXPECT_FALSE(sdltest::near(sdltest::pixel(ahead.surface.get(), 270, 300), {0, 0, 0}));
    EXPECT_TRUE(log.errors().empty());
}

// Forty full-canvas pictures, each a little under a quarter of the budget, walked through in
// order and back, each with the next three forecast: every one is drawn right, the pictures
// held never pass the budget, and each forecast one is there by the time it is needed.
TEST_F(PictureCache, AWalkStaysWithinTheBudgetAndFindsEachForecastPictureDecoded) {
    constexpr int kCount = 40;
    Canvas window(dir.path(), 1080, 1920, PictureLoading::Ahead, log, fonts);
    const std::size_t budget = CanvasPainter::pictureBudget(window.box);
    const int side = static_cast<int>(std::sqrt(static_cast<double>(budget) / 4.4 / 4));
    const std::size_t bytesEach = static_cast<std::size_t>(side) * side * 4;
    std::vector<std::string> paths;
    std::vector<Uint32> colours;
    for (int i = 0; i < kCount; ++i) {
        paths.push_back("pictures/walk" + std::to_string(i) + ".png");
        colours.push_back(0xff000000u | static_cast<Uint32>(i * 6) << 16 |
                          static_cast<Uint32>(255 - i * 6) << 8 | 0x40u);
        writePng(dir.path() / paths.back(), side, side, colours.back(), false);
    }
    std::vector<int> walk;
    for (int i = 0; i < kCount; ++i)
        walk.push_back(i);
    for (int i = kCount - 2; i >= 0; --i)
        walk.push_back(i);

    std::vector<std::size_t> waited;
    std::size_t peak = 0;
    for (std::size_t step = 0; step < walk.size(); ++step) {
        int i = walk[step];
        DrawList list;
        list.items = {picture(paths[i], {0, 0, 1080, 1920})};
        std::vector<std::string> soon;
        for (std::size_t k = step + 1; k < walk.size() && k <= step + 3; ++k)
            soon.push_back(paths[walk[k]]);
        if (!window.prepare(list, soon, false)) waited.push_back(step);
        window.frame(list);
        auto c = colours[i];
        EXPECT_TRUE(sdltest::near(sdltest::pixel(window.surface.get(), 540, 960),
                                  {static_cast<int>(c >> 16 & 0xff),
                                   static_cast<int>(c >> 8 & 0xff), static_cast<int>(c & 0xff)}))
            << "step " << step;
        window.settle(list, soon);
        peak = std::max(peak, window.painter.pictureBytes());
        EXPECT_LE(window.painter.pictureBytes(), budget) << "step " << step;
    }
    // Every step found its picture decoded and uploaded ahead but the first, and the far end:
    // there the pictures just shown (half the budget) are kept ahead of the next forecast
    // one, the player being likelier to go back than on in a room.
    EXPECT_EQ(waited, (std::vector<std::size_t>{0, kCount - 1}));
    EXPECT_GT(peak, 3 * bytesEach);
    // Each picture decoded about once on the way there and once on the way back, not anew
    // every frame.
    EXPECT_LE(window.painter.picturesDecoded(), walk.size() + 4);
}

// A hub the player keeps coming back to between detours, never forecast (the forecast looks
// three detours ahead and fills most of the budget): it stays kept, decoded once.
TEST_F(PictureCache, AViewThePlayerKeepsComingBackToIsDecodedOnce) {
    Canvas window(dir.path(), 1080, 1920, PictureLoading::Ahead, log, fonts);
    const std::size_t budget = CanvasPainter::pictureBudget(window.box);
    const int side = static_cast<int>(std::sqrt(static_cast<double>(budget) / 4.4 / 4));
    constexpr int kDetours = 8;
    const std::string hub = "pictures/hub.png";
    writePng(dir.path() / hub, side, side, 0xff204060u, false);
    std::vector<std::string> detours;
    for (int i = 0; i < kDetours; ++i) {
        detours.push_back("pictures/detour" + std::to_string(i) + ".png");
        writePng(dir.path() / detours.back(), side, side, 0xff000000u | (i * 20u) << 16, false);
    }
    std::vector<std::string> walk;
    for (int i = 0; i < kDetours; ++i) {
        walk.push_back(hub);
        walk.push_back(detours[i]);
    }
    walk.push_back(hub);
    for (std::size_t step = 0; step < walk.size(); ++step) {
        DrawList list;
        list.items = {picture(walk[step], {0, 0, 1080, 1920})};
        std::vector<std::string> soon;
        for (std::size_t k = step + 1; k < walk.size() && soon.size() < 3; ++k)
            if (walk[k] != hub) soon.push_back(walk[k]);
        window.prepare(list, soon, false);
        window.frame(list);
        window.settle(list, soon);
        EXPECT_LE(window.painter.pictureBytes(), budget) << "step " << step;
    }
    // The hub once, each detour once.
    EXPECT_EQ(window.painter.picturesDecoded(), 1u + kDetours);
    EXPECT_EQ(window.painter.distinctPicturesDecoded(), 1u + kDetours);
}

// The room's pictures are indexed, most with one transparent index: shrunk straight from
// their indexes they come out as the same picture in full colour does (the keyed index as
// transparent as an alpha of 0), and close to what SDL's own smooth stretch makes of it.
TEST_F(PictureCache, AnIndexedPictureShrinksAsItsFullColourCopyDoes) {
    const std::filesystem::path fixtures = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";
    auto a = engine::sdl::decodePicture(fixtures, "pictures/keyed.png", 0.5f);
    auto b = engine::sdl::decodePicture(fixtures, "pictures/keyed_rgba.png", 0.5f);
    ASSERT_TRUE(a.surface && b.surface) << a.error << b.error;
    ASSERT_EQ(a.surface->w, 60);
    ASSERT_EQ(a.surface->h, 40);
    EXPECT_EQ(a.width, 120);
    EXPECT_EQ(std::memcmp(a.surface->pixels, b.surface->pixels,
                          static_cast<std::size_t>(a.surface->pitch) * a.surface->h),
              0);
    auto at = [](SDL_Surface* s, int x, int y) {
        return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    };
    EXPECT_EQ(at(a.surface.get(), 3, 3) >> 24, 0u);  // the keyed corner
    EXPECT_EQ(at(a.surface.get(), 30, 30) >> 24, 255u);

    SurfacePtr full(IMG_Load((fixtures / "pictures/keyed_rgba.png").c_str()));
    ASSERT_TRUE(full);
    full.reset(SDL_ConvertSurfaceFormat(full.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SurfacePtr smooth(SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(SDL_SoftStretchLinear(full.get(), nullptr, smooth.get(), nullptr), 0);
    double diff = 0;
    int n = 0;
    for (int y = 12; y < 40; ++y)
        for (int x = 12; x < 60; ++x, ++n)
            for (int shift : {16, 8, 0})
                diff += std::abs(static_cast<int>(at(a.surface.get(), x, y) >> shift & 0xff) -
                                 static_cast<int>(at(smooth.get(), x, y) >> shift & 0xff));
    EXPECT_LT(diff / (3.0 * n), 4.0);
}

// Read row by row, a PNG shrinks to the very pixels it does when read whole first: every
// picture of the game (indexed, keyed, with an alpha palette, full colour) and the fixtures.
TEST_F(PictureCache, APngShrunkAsItIsReadIsThePictureShrunkWhole) {
    using engine::sdl::decodePicture;
    using engine::sdl::PictureReading;
    int pictures = 0;
    for (const std::filesystem::path& root :
         {std::filesystem::path(RE_ASSETS_DIR), std::filesystem::path(RE_FIXTURES_DIR) / "sdl"}) {
        // The country flags are linked in from the system's package.
        for (auto& e : std::filesystem::recursive_directory_iterator(
                 root / "pictures", std::filesystem::directory_options::follow_directory_symlink)) {
            if (e.path().extension() != ".png") continue;
            const auto path = std::filesystem::relative(e.path(), root).generic_string();
            // Every picture at the scale of a 540 x 960 window, every seventh at a smaller one.
            for (float scale : {0.5f, 0.3125f}) {
                if (scale != 0.5f && pictures % 7) continue;
                auto rows = decodePicture(root, path, scale);
                auto whole = decodePicture(root, path, scale, PictureReading::Whole);
                if (!whole.surface) {  // a fixture made to be refused: refused either way
                    EXPECT_FALSE(rows.surface) << path;
                    EXPECT_EQ(rows.error, whole.error);
                    continue;
                }
                ASSERT_TRUE(rows.surface) << path << ": " << rows.error;
                ASSERT_EQ(std::tie(rows.width, rows.height, rows.surface->w, rows.surface->h),
                          std::tie(whole.width, whole.height, whole.surface->w, whole.surface->h))
                    << path;
                ASSERT_EQ(rows.surface->pitch, whole.surface->pitch);
                EXPECT_EQ(
                    std::memcmp(rows.surface->pixels, whole.surface->pixels,
                                static_cast<std::size_t>(rows.surface->pitch) * rows.surface->h),
                    0)
                    << path << " at " << scale;
            }
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 200);
}

// A frame held for its pictures sets its texts meanwhile: the frame drawn once the pictures
// are in shapes none, and shows the same pixels as a frame that set them as it drew.
TEST_F(PictureCache, AFrameWaitingForItsPicturesSetsItsTextsMeanwhile) {
    writePng(dir.path() / "pictures" / "big.png", 1080, 1920, 0, true);
    // One text: a held frame sets at least one whatever its time allows.
    std::string big = "pictures/big.png", words = "Words set ahead";
    auto label = [](const std::string& text, float y) {
        DrawItem i;
        i.kind = DrawItem::Kind::Text;
        i.text = &text;
        i.rect = {100, y, 800, 120};
        i.fontSize = 60;
        i.color = Color{1, 1, 1, 1};
        return i;
    };
    DrawList list;
    list.items = {picture(big, {0, 0, 1080, 1920}), label(words, 200)};
    Canvas ahead(dir.path(), 540, 960, PictureLoading::Ahead, log, fonts);
    const DrawList* lists[] = {&list};
    // Asked for the first time, the picture cannot be there yet: the frame waits.
    EXPECT_FALSE(ahead.painter.prepare(lists, {}, ahead.box, true));
    EXPECT_EQ(ahead.painter.textsShaped(), 1u);
    ahead.prepare(list, {}, false);
    ahead.frame(list);
    EXPECT_EQ(ahead.painter.textsShaped(), 1u);

    Canvas now(dir.path(), 540, 960, PictureLoading::WhenDrawn, log, fonts);
    now.prepare(list, {}, true);
    now.frame(list);
    EXPECT_EQ(now.painter.textsShaped(), 1u);
    EXPECT_EQ(std::memcmp(ahead.surface->pixels, now.surface->pixels,
                          static_cast<std::size_t>(now.surface->pitch) * now.surface->h),
              0);
}

// Large pictures the new scene cannot show go when the scene changes; small ones that any
// scene may show again (a loading mark, a close button) stay while the budget holds them.
TEST_F(PictureCache, PicturesTheNewSceneCannotShowGoWhenTheSceneChanges) {
    for (const char* name : {"a", "b", "c"})
        writePng(dir.path() / "pictures" / (std::string(name) + ".png"), 1000, 1000, 0xff336699u,
                 false);
    writePng(dir.path() / "pictures" / "mark.png", 100, 100, 0xff996633u, false);
    std::string a = "pictures/a.png", b = "pictures/b.png", c = "pictures/c.png",
                mark = "pictures/mark.png";
    Canvas window(dir.path(), 1080, 1920, PictureLoading::Ahead, log, fonts);
    DrawList first;
    first.items = {picture(a, {0, 0, 1000, 1000}), picture(mark, {0, 0, 100, 100})};
    window.prepare(first, {b}, true);
    window.frame(first);
    window.settle(first, {b});
    EXPECT_TRUE(window.painter.uploaded(a));
    EXPECT_TRUE(window.painter.uploaded(b));
    // The same scene draws something else: what was shown stays at hand while within budget.
    DrawList other;
    other.items = {picture(c, {0, 0, 1000, 1000})};
    window.prepare(other, {}, false);
    window.frame(other);
    EXPECT_TRUE(window.painter.uploaded(a));
    // A new scene that shows c only: a and b go (with its second frame, which knows what the
    // scene forecasts), the small mark stays.
    window.prepare(other, {}, true);
    window.frame(other);
    window.prepare(other, {}, false);
    window.frame(other);
    EXPECT_FALSE(window.painter.uploaded(a));
    EXPECT_FALSE(window.painter.uploaded(b));
    EXPECT_TRUE(window.painter.uploaded(c));
    EXPECT_TRUE(window.painter.uploaded(mark));
    EXPECT_EQ(window.painter.pictureBytes(), (1000u * 1000 + 100 * 100) * 4);
    // Shown again, it is not decoded again.
    const std::size_t decoded = window.painter.picturesDecoded();
    DrawList again;
    again.items = {picture(c, {0, 0, 1000, 1000}), picture(mark, {0, 0, 100, 100})};
    EXPECT_TRUE(window.prepare(again, {}, false));
    window.frame(again);
    EXPECT_EQ(window.painter.picturesDecoded(), decoded);
}

// A large picture that two scenes showed (a window's frame) stays through the next scene
// change, which lets go of a picture only the scene before showed, and is not decoded again when
// a later scene shows it.
TEST_F(PictureCache, APictureTwoScenesShowedStaysAcrossTheNextSceneChange) {
    const std::string frame = "pictures/window.png", a = "pictures/a.png", b = "pictures/b.png",
                      c = "pictures/c.png";
    for (const std::string* path : {&frame, &a, &b, &c})
        writePng(dir.path() / *path, 1000, 1000, 0xff336699u, false);
    auto scene = [](std::initializer_list<const std::string*> paths) {
        DrawList list;
        for (const std::string* path : paths)
            list.items.push_back(picture(*path, {0, 0, 1000, 1000}));
        return list;
    };
    Canvas window(dir.path(), 1080, 1920, PictureLoading::Ahead, log, fonts);
    for (const DrawList& list : {scene({&a, &frame}), scene({&b, &frame}), scene({&c})}) {
        window.prepare(list, {}, true);
        window.frame(list);
        window.prepare(list, {}, false);
        window.frame(list);
    }
    EXPECT_TRUE(window.painter.uploaded(frame));
    EXPECT_FALSE(window.painter.uploaded(b));
    const std::size_t decoded = window.painter.picturesDecoded();
    const DrawList last = scene({&a, &frame});
    window.prepare(last, {}, true);
    window.frame(last);
    window.prepare(last, {}, false);
    window.frame(last);
    // a once more, the window's frame not.
    EXPECT_EQ(window.painter.picturesDecoded(), decoded + 1);
}

// The new scene's first frame comes before its components start: a large picture the scene
// before showed, which the new scene forecasts from its second frame on (a window a first
// visit opens at once), stays for it; one it does not forecast goes then.
TEST_F(PictureCache, APictureTheNewSceneForecastsFromItsSecondFrameStays) {
    const std::string window = "pictures/window.png", a = "pictures/a.png", b = "pictures/b.png";
    for (const std::string* path : {&window, &a, &b})
        writePng(dir.path() / *path, 1000, 1000, 0xff336699u, false);
    Canvas canvas(dir.path(), 1080, 1920, PictureLoading::Ahead, log, fonts);
    DrawList before;
    before.items = {picture(a, {0, 0, 1000, 1000}), picture(window, {0, 0, 1000, 1000})};
    canvas.prepare(before, {b}, true);
    canvas.frame(before);
    canvas.settle(before, {b});
    canvas.prepare(before, {b}, false);
    canvas.frame(before);
    // The new scene's first two frames, each prepared once.
    DrawList next;
    next.items = {picture(b, {0, 0, 1000, 1000})};
    const DrawList* lists[] = {&next};
    canvas.painter.prepare(lists, {}, canvas.box, true);
    canvas.frame(next);
    canvas.painter.prepare(lists, {window}, canvas.box, false);
    canvas.frame(next);
    EXPECT_TRUE(canvas.painter.uploaded(window));
    EXPECT_FALSE(canvas.painter.uploaded(a));
    const std::size_t decoded = canvas.painter.picturesDecoded();
    DrawList opened;
    opened.items = {picture(b, {0, 0, 1000, 1000}), picture(window, {0, 0, 1000, 1000})};
    EXPECT_TRUE(canvas.prepare(opened, {}, false));
    canvas.frame(opened);
    EXPECT_EQ(canvas.painter.picturesDecoded(), decoded);
}

TEST_F(PictureCache, APictureThatCannotBeDecodedHoldsNoFrameAndIsLoggedOnce) {
    std::string missing = "pictures/none.png", outside = "../x.png";
    Canvas window(dir.path(), 540, 960, PictureLoading::Ahead, log, fonts);
    DrawList list;
    list.items = {picture(missing, {0, 0, 1080, 1920}), picture(outside, {0, 0, 10, 10})};
    window.prepare(list, {}, true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(window.prepare(list, {}, false));
        window.frame(list);
    }
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("not drawn"), std::string::npos);
}

}  // namespace
