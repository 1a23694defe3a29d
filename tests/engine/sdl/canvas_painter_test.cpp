#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/backends/sdl/canvas_painter.hpp"
#include "tests/engine/sdl/painter_canvas.hpp"
#include "tests/engine/sdl/pixels.hpp"

namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::RectF;
using engine::sdl::CanvasPainter;
using engine::sdl::Letterbox;
using sdltest::near;
using sdltest::pixel;
using sdltest::Rgb;
using sdltest::text;

const std::filesystem::path kAssets = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";

DrawItem picture(const std::string& path, RectF rect, Color color = {}) {
    DrawItem i;
    i.kind = DrawItem::Kind::Picture;
    i.path = &path;
    i.rect = rect;
    i.color = color;
    return i;
}

// A painter on a surface of any size, as the window's would be on an output of that size.
class PainterTest : public ::testing::Test {
  protected:
    void use(int w, int h) {
        painter.reset();
        renderer.reset();
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        painter = std::make_unique<CanvasPainter>(renderer.get(), kAssets, log, fonts);
        box = Letterbox::fit(w, h);
    }
    void frame(const DrawList& list) {
        painter->clear();
        painter->draw(list, box);
        SDL_RenderPresent(renderer.get());
        painter->endFrame();
    }
    Rgb at(int x, int y) { return pixel(surface.get(), x, y); }

    engine::Log log;
    engine::sdl::FontLibrary fonts{log, "English"};
    engine::sdl::SurfacePtr surface;
    engine::sdl::RendererPtr renderer;
    std::unique_ptr<CanvasPainter> painter;
    Letterbox box;
};

TEST_F(PainterTest, ASteadyFrameShapesNoTextAgain) {
    use(540, 960);
    std::string hello = "Hello", name = "Åsa";
    DrawList list;
    list.items = {text(hello, {0, 0, 1080, 100}), text(name, {0, 200, 1080, 100})};
    for (int i = 0; i < 5; ++i)
        frame(list);
    EXPECT_EQ(painter->textsShaped(), 2u);
    // Colour changes are a tint of the same shaped text.
    list.items[0].color = Color{1, 0, 0, 1};
    frame(list);
    EXPECT_EQ(painter->textsShaped(), 2u);
    name = "Åsa!";
    frame(list);
    EXPECT_EQ(painter->textsShaped(), 3u);
    // Texts no longer shown are let go after a while.
    for (int i = 0; i < 200; ++i)
        frame(list);
    EXPECT_EQ(painter->textsKept(), 2u);
    // A new window size makes new pixel sizes.
    use(270, 480);
    frame(list);
    EXPECT_EQ(painter->textsShaped(), 2u);
}

TEST_F(PainterTest, AMissingPictureDrawsNothingAndIsLoggedOnce) {
    use(108, 192);
    std::string missing = "pictures/none.png", outside = "../sdl/pictures/red.png",
                absolute = "/etc/passwd";
    DrawList list;
    list.items = {picture(missing, {0, 0, 1080, 1920}), picture(outside, {0, 0, 1080, 1920}),
                  picture(absolute, {0, 0, 1080, 1920})};
    for (int i = 0; i < 10; ++i)
        frame(list);
    ASSERT_EQ(log.errors().size(), 3u);
    EXPECT_NE(log.errors()[0].find(missing), std::string::npos);
    EXPECT_NE(log.errors()[1].find("below the assets folder"), std::string::npos);
    EXPECT_TRUE(near(at(50, 100), Rgb{0, 0, 0}));
}

// A tiny file whose header claims 60000 x 60000 pixels is refused from the header, in no time
// and without the gigabytes a decoder would take.
TEST_F(PainterTest, APictureOverTheSizeLimitIsRefusedBeforeDecoding) {
    use(108, 192);
    std::string bomb = "pictures/bomb.png";
    DrawList list;
    list.items = {picture(bomb, {0, 0, 1080, 1920})};
    frame(list);
    frame(list);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0],
              "picture \"pictures/bomb.png\" not drawn: its header gives 60000 x 60000 pixels, "
              "more than the 8192 a side and 32 Mpx in all a picture may have");
    EXPECT_TRUE(near(at(50, 100), Rgb{0, 0, 0}));
}

TEST_F(PainterTest, CanvasItemsStayInsideTheCanvasAndScreenItemsCoverTheWindow) {
    // A square window: the portrait canvas is a band in the middle with bars either side.
    use(400, 400);
    ASSERT_NEAR(box.offsetX, (400 - 1080 * 400 / 1920.f) / 2, 0.01);
    std::string red = "pictures/red.png";
    DrawList list;
    // Wider than the canvas, as the views beside the shown one are.
    list.items = {picture(red, {-2000, 0, 5080, 1920})};
    frame(list);
    EXPECT_TRUE(near(at(200, 200), Rgb{230, 20, 20}));
    EXPECT_TRUE(near(at(10, 200), Rgb{0, 0, 0}));
    EXPECT_TRUE(near(at(390, 200), Rgb{0, 0, 0}));

    // The fade's kind of item: a texture made by code, in screen pixels, tinted. Colour only,
    // so its unset pixels are opaque black and half the tint's opacity halves what lies below.
    engine::Texture black(4, 4, engine::TextureFormat::Rgb24);
    black.setPixel(0, 0, Color{1, 1, 1, 1});
    black.apply();
    DrawItem cover;
    cover.kind = DrawItem::Kind::Texture;
    cover.screenSpace = true;
    cover.rect = {0, 0, 400, 400};
    cover.texture = &black;
    cover.color = Color{0, 0, 0, 0.5f};
    list.items.push_back(cover);
    frame(list);
    EXPECT_TRUE(near(at(200, 200), Rgb{115, 10, 10}));

    // New pixels in the same texture are shown, not the old ones; the cover reaches the bars.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            black.setPixel(x, y, Color{1, 1, 1, 1});
    black.apply();
    list.items[1].color = Color{0, 0, 1, 1};
    frame(list);
    for (auto [x, y] : {std::pair{10, 10}, {200, 200}, {390, 390}})
        EXPECT_TRUE(near(at(x, y), Rgb{0, 0, 255})) << x << "," << y;
}

TEST_F(PainterTest, PicturesTurnAboutTheirCentre) {
    use(1080, 1920);
    std::string wide = "pictures/wide.png";
    DrawList list;
    list.items = {picture(wide, {340, 860, 400, 200})};
    list.items[0].rotation = 90;
    frame(list);
    // Turned upright: now 200 wide and 400 high about the same centre (540, 960).
    EXPECT_TRUE(near(at(540, 780), Rgb{40, 90, 230}));
    EXPECT_TRUE(near(at(540, 1140), Rgb{40, 90, 230}));
    EXPECT_TRUE(near(at(400, 960), Rgb{0, 0, 0}));
}

TEST(FontLibrary, FindsOneFaceThatWritesEveryScriptTheGameNeeds) {
    auto path = engine::sdl::FontLibrary::findRegular();
    ASSERT_TRUE(path) << "install fonts-noto-cjk";
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* language :
         {"English", "Japanese", "Korean", "ChineseSimplified", "ChineseTraditional"}) {
        int face = engine::sdl::FontLibrary::faceIndexFor(language);
        engine::sdl::FontPtr font(TTF_OpenFontIndex(path->c_str(), 20, face));
        ASSERT_TRUE(font) << language;
        for (Uint32 ch : {U'Å', U'é', U'ç', U'П', U'ж', U'脱', U'ゲ', U'한', U'國'})
            EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), ch))
                << language << " U+" << std::hex << ch;
    }
    TTF_Quit();
}

}  // namespace
