// What lies under an opaque item covering the whole canvas (a loading cover, a fade at black, a
// room view) cannot show, and the painter leaves it undrawn: the frame's pixels are those of
// drawing every item, one after the other, and what it left undrawn stays kept for when the
// cover goes.
#include <gtest/gtest.h>

#include <optional>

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

// Yellow, to stand out from the panels under and over it.
DrawItem text(const std::string& s, RectF rect) {
    return sdltest::text(s, rect, Color{1, 1, 0, 1});
}

DrawItem texture(const Texture& t, RectF screenRect, float alpha) {
    DrawItem i;
    i.kind = DrawItem::Kind::Texture;
    i.screenSpace = true;
    i.texture = &t;
    i.rect = screenRect;
    i.color = Color{1, 1, 1, alpha};
    return i;
}

class CoveredItems : public ::testing::Test {
  protected:
    void SetUp() override {
        writePng(dir.path() / opaque, 540, 960, 0, true, 0x3355ffu);
        writePng(dir.path() / wide, 1000, 700, 0, true, 0x00ff00u);
        // Translucent everywhere, if only a little.
        writePng(dir.path() / nearlyOpaque, 54, 96, 0xe040c080u, false);
    }
    // The same frame drawn by one painter as one list, and by another one item at a time
    // (nothing above an item, so nothing hidden), on a window wider than the canvas. Whether
    // the first left something undrawn is checked where given.
    void expectSameFrame(const DrawList& list, int w, int h, std::optional<bool> hides) {
        sdltest::PainterCanvas whole(dir.path(), w, h, PictureLoading::WhenDrawn, log, fonts);
        sdltest::PainterCanvas each(dir.path(), w, h, PictureLoading::WhenDrawn, log, fonts);
        // The second frame: what the first drew is there, known opaque or not.
        for (int frame = 0; frame < 2; ++frame) {
            whole.frame(list);
            each.painter.clear();
            for (const DrawItem& item : list.items) {
                DrawList one;
                one.items = {item};
                each.painter.draw(one, each.box);
            }
            SDL_RenderPresent(each.renderer.get());
            each.painter.endFrame();
        }
        EXPECT_TRUE(whole.samePixels(each));
        if (hides) {
            EXPECT_EQ(whole.painter.itemsHidden() > 0, *hides);
        }
        EXPECT_EQ(each.painter.itemsHidden(), 0u);
    }

    support::TempDir dir;
    engine::Log log;
    engine::sdl::FontLibrary fonts{log, "English"};
    const std::string opaque = "pictures/opaque.png", wide = "pictures/wide.png",
                      nearlyOpaque = "pictures/nearly.png";
};

TEST_F(CoveredItems, AFrameShowsThePixelsOfDrawingEveryItemWhateverCoversWhat) {
    const RectF canvas{0, 0, 1080, 1920};
    const std::string hello = "Hello", above = "Above";
    Texture black(32, 32, TextureFormat::Rgb24), clear(32, 32, TextureFormat::Rgba32);
    // The canvas fills whole pixels of the window (540 x 960 between two bars of 30).
    const RectF window{0, 0, 600, 960};
    DrawItem rotated = panel({-400, -400, 1880, 2720}, Color{0.2f, 0.6f, 0.2f, 1});
    rotated.rotation = 3;
    DrawItem fitted = picture(wide, canvas);
    fitted.preserveAspect = true;
    DrawItem stretched = picture(wide, canvas);
    struct Case {
        const char* name;
        DrawItem cover;
        bool hides;
    } cases[] = {
        {"an opaque panel over the canvas", panel(canvas, Color{0.1f, 0.2f, 0.3f, 1}), true},
        {"an opaque panel past the canvas", panel({-50, -50, 1200, 2000}, Color{1, 1, 1, 1}), true},
        {"a panel not quite opaque", panel(canvas, Color{0.1f, 0.2f, 0.3f, 0.99f}), false},
        {"an opaque panel a pixel short", panel({0, 0, 1080, 1916}, Color{1, 0, 0, 1}), false},
        {"an opaque picture over the canvas", picture(opaque, canvas), true},
        {"an opaque picture stretched over it", stretched, true},
        {"an opaque picture keeping its shape", fitted, false},
        {"a picture with translucent pixels", picture(nearlyOpaque, canvas), false},
        {"a turned opaque panel", rotated, false},
        {"the fade's colour-only texture at black", texture(black, window, 1), true},
        {"the fade's texture on its way", texture(black, window, 0.5f), false},
        {"a texture with an alpha channel", texture(clear, window, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fade = c.cover.kind == DrawItem::Kind::Texture;
        DrawList list;
        list.items = {
            // Past the canvas, clipped to the pixels the canvas touches.
            panel({-100, -100, 1280, 2120}, Color{0.9f, 0.5f, 0.1f, 1}),
            picture(opaque, {100, 100, 700, 900}),
            text(hello, {0, 1200, 1080, 200}),
            // Beside the canvas, in the window's bar, where no canvas item covers it.
            panel({0, 0, 30, 960}, Color{0, 1, 1, 1}),
            c.cover,
            text(above, {0, 400, 1080, 200}),
            picture(opaque, {600, 1500, 300, 300}, 0.7f),
        };
        list.items[3].screenSpace = true;
        expectSameFrame(list, 600, 960, c.hides);
        // Where the canvas ends inside a pixel, that pixel is drawn by what is clipped to the
        // canvas but not by a cover of the canvas' own size: the same pixels all the same.
        if (fade) list.items[4].rect = RectF{0, 0, 600, 900};
        expectSameFrame(list, 600, 900, std::nullopt);
    }
}

// A loading cover stays up longer than texts are kept undrawn: what it hides is still kept,
// and the room shows at once, without shaping its texts again, when it goes.
TEST_F(CoveredItems, WhatACoverHidesStaysKeptUntilItGoes) {
    sdltest::PainterCanvas canvas(dir.path(), 540, 960, PictureLoading::WhenDrawn, log, fonts);
    const std::string title = "Room", hint = "Tap the door";
    DrawList room;
    room.items = {picture(opaque, {0, 0, 1080, 1920}), text(title, {0, 100, 1080, 200}),
                  text(hint, {0, 1600, 1080, 200})};
    DrawList covered = room;
    covered.items.push_back(panel({0, 0, 1080, 1920}, Color{0, 0, 0, 1}));
    canvas.frame(room);
    const auto shaped = canvas.painter.textsShaped();
    for (int i = 0; i < 300; ++i)
        canvas.frame(covered);
    EXPECT_GT(canvas.painter.itemsHidden(), 0u);
    EXPECT_EQ(canvas.painter.textsKept(), 2u);
    canvas.frame(room);
    EXPECT_EQ(canvas.painter.textsShaped(), shaped);
}

}  // namespace
