// What stays the same from one frame to the next is composed once into a layer and copied from
// there: the frames on screen are the pixels of drawing every item every frame, while things
// move, settle, change and are covered, and after the renderer lost what its targets held.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/sdl/painter_canvas.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::RectF;
using engine::Texture;
using engine::TextureFormat;
using engine::sdl::PictureLoading;
using sdltest::panel;
using sdltest::picture;
using sdltest::writePng;

// What a room's frame holds, in its order: the view, what lies on it, the bars and their
// words, the inventory's items, and the fade over everything, in screen pixels.
struct Room {
    std::string view = "pictures/view1.png", thing = "pictures/thing.png",
                item = "pictures/item.png", cover = "pictures/view2.png";
    std::string title = "Study", hint = "Tap the drawer";
    Texture fade{8, 8, TextureFormat::Rgb24};
    RectF thingAt{300, 400, 240, 240};
    float fadeAlpha = 0.9f;
    float thingTurn = 0;
    bool covered = false;
    bool fading = true;

    DrawList list(const RectF& screen) const {
        DrawList l;
        DrawItem turned = picture(thing, thingAt);
        turned.rotation = thingTurn;
        l.items = {
            picture(view, {0, 240, 1080, 1080}),
            turned,
            picture(thing, {700, 900, 200, 200}, 0.6f),
            panel({0, 0, 1080, 240}, Color{0.2f, 0.1f, 0.05f, 1}),
            sdltest::text(title, {0, 40, 1080, 160}, Color{1, 1, 0.8f, 1}),
            panel({0, 1560, 1080, 360}, Color{0.1f, 0.1f, 0.1f, 0.85f}),
            picture(item, {40, 1600, 180, 180}),
            picture(item, {260, 1600, 180, 180}, 0.5f),
            sdltest::text(hint, {0, 1380, 1080, 120}),
        };
        // A full view over the canvas, as a close-up's or a loading cover's.
        if (covered) l.items.push_back(picture(cover, {0, 0, 1080, 1920}));
        if (fading) {
            DrawItem f;
            f.kind = DrawItem::Kind::Texture;
            f.screenSpace = true;
            f.texture = &fade;
            f.rect = screen;
            f.color = Color{1, 1, 1, fadeAlpha};
            l.items.push_back(f);
        }
        return l;
    }
};

class FrameLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        writePng(dir.path() / room.view, 540, 540, 0, true, 0x3355ffu);
        writePng(dir.path() / room.cover, 540, 960, 0, true, 0x00ff00u);
        // Translucent, so what lies under it shows through.
        writePng(dir.path() / room.thing, 120, 120, 0x90e04020u, false);
        writePng(dir.path() / room.item, 90, 90, 0, true, 0xffff00u);
    }

    // One painter draws each frame from its layer, another every item every frame; the two
    // must show the same pixels after each step.
    struct Both {
        Both(const std::filesystem::path& assets, int w, int h, engine::Log& log,
             engine::sdl::FontLibrary& fonts)
            : layered(assets, w, h, PictureLoading::WhenDrawn, log, fonts),
              direct(assets, w, h, PictureLoading::WhenDrawn, log, fonts) {
            direct.painter.setLayered(false);
        }
        void frame(const Room& room) {
            for (sdltest::PainterCanvas* c : {&layered, &direct}) {
                const DrawList list = room.list(RectF{0, 0, static_cast<float>(c->box.outputWidth),
                                                      static_cast<float>(c->box.outputHeight)});
                c->painter.drawFrame(list, c->box);
                SDL_RenderPresent(c->renderer.get());
                c->painter.endFrame();
            }
        }
        sdltest::PainterCanvas layered, direct;
    };

    support::TempDir dir;
    engine::Log log;
    engine::sdl::FontLibrary fonts{log, "English"};
    Room room;
};

TEST_F(FrameLayer, FramesFromTheLayerShowThePixelsOfDrawingEveryItem) {
    // A window wider than the canvas and one taller (bars beside it, and above and below).
    for (auto [w, h] : {std::pair{600, 960}, std::pair{360, 720}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Both both(dir.path(), w, h, log, fonts);
        const auto& painter = both.layered.painter;
        Room r = room;
        // Each step changes the room, then runs that many frames, each compared.
        struct Step {
            const char* name;
            std::function<void(Room&, int)> change;  // each frame, with the frame's number
            int frames;
        } steps[] = {
            {"the room fades in", [](Room& x, int n) { x.fadeAlpha = 0.9f - 0.1f * n; }, 6},
            {"a thing slides over the view", [](Room& x, int n) { x.thingAt.x = 300.f + 7.5f * n; },
             4},
            {"it settles", [](Room&, int) {}, 4},
            {"it turns", [](Room& x, int n) { x.thingTurn = 5.f * n; }, 3},
            {"the fade is gone",
             [](Room& x, int) {
                 x.fading = false;
                 x.thingTurn = 0;
             },
             3},
            {"a word changes", [](Room& x, int) { x.hint = "The drawer is locked"; }, 3},
            {"another view", [](Room& x, int) { x.view = "pictures/view2.png"; }, 3},
            {"a close-up covers the canvas and fades in",
             [](Room& x, int n) {
                 x.covered = true;
                 x.fading = true;
                 x.fadeAlpha = 0.5f - 0.1f * n;
             },
             4},
            {"the close-up goes", [](Room& x, int) { x.covered = x.fading = false; }, 3},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            for (int n = 0; n < step.frames; ++n) {
                step.change(r, n);
                both.frame(r);
                ASSERT_TRUE(both.layered.samePixels(both.direct)) << "frame " << n;
            }
        }
        // Most frames came from the layer, composed once per change that lasted.
        EXPECT_GE(painter.framesFromLayer(), 20u);
        EXPECT_LE(painter.layersComposed(), 12u);
        EXPECT_EQ(both.direct.painter.framesFromLayer(), 0u);
        // Settled, the layer holds every item.
        EXPECT_EQ(painter.layerItems(), r.list({}).items.size());
    }
}

TEST_F(FrameLayer, ALayerTakesInOnlyWhatStaysAndIsComposedAgainWhenItChanges) {
    Both both(dir.path(), 540, 960, log, fonts);
    const auto& painter = both.layered.painter;
    Room r = room;
    const std::size_t items = r.list({}).items.size();
    // The first frame has no frame before to compare with: drawn item by item.
    both.frame(r);
    EXPECT_EQ(painter.layersComposed(), 0u);
    // The fade moves: everything below it goes into the layer, once.
    for (int n = 1; n <= 5; ++n) {
        r.fadeAlpha = 0.9f - 0.15f * n;
        both.frame(r);
    }
    EXPECT_EQ(painter.layersComposed(), 1u);
    EXPECT_EQ(painter.layerItems(), items - 1);
    EXPECT_EQ(painter.framesFromLayer(), 5u);
    // The second item moves: only the view stays below it, too little for a layer of its own,
    // so the frames are drawn item by item until the thing has settled.
    for (int n = 1; n <= 3; ++n) {
        r.thingAt.y = 400.f + 10.f * n;
        both.frame(r);
    }
    EXPECT_EQ(painter.framesFromLayer(), 5u);
    // Settled, with the fade at rest too: all of it.
    for (int n = 0; n < 4; ++n)
        both.frame(r);
    EXPECT_EQ(painter.layerItems(), items);
    EXPECT_EQ(painter.framesFromLayer(), 9u);
    EXPECT_TRUE(both.layered.samePixels(both.direct));

    // The renderer lost what its targets held (a device reset): nothing stale is shown, and
    // the next frames compose the layer afresh.
    const auto composed = painter.layersComposed();
    both.layered.painter.dropTextures();
    both.direct.painter.dropTextures();
    for (int n = 0; n < 3; ++n) {
        r.fadeAlpha = 0.2f + 0.1f * n;
        both.frame(r);
        EXPECT_TRUE(both.layered.samePixels(both.direct)) << n;
    }
    EXPECT_EQ(painter.layersComposed(), composed + 1);
}

}  // namespace
