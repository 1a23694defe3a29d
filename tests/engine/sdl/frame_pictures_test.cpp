// The first frame's pictures, decoded while the window opens and handed to the painter once
// it is made: each drawn once, the same pixels as a picture decoded when drawn, and none used
// at a scale the output does not draw it at.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>

#include "engine/backends/sdl/canvas_painter.hpp"
#include "engine/backends/sdl/frame_pictures.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::RectF;
using engine::sdl::CanvasPainter;
using engine::sdl::Letterbox;
using engine::sdl::PictureLoading;
using engine::sdl::SurfacePtr;

// Fine stripes and a gradient: a picture shrunk any other way shows other pixels.
void writePattern(const std::filesystem::path& file, int w, int h, Uint32 tint) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(s);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * (s->pitch / 4) + x] = 0xff000000u | (((x / 3) % 2) ? tint : 0u) |
                                         (static_cast<Uint32>(y * 255 / h) << 8) |
                                         static_cast<Uint32>(x * 255 / w);
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(IMG_SavePNG(s.get(), file.c_str()), 0) << IMG_GetError();
}

DrawItem picture(const std::string& path, RectF rect, float alpha = 1) {
    DrawItem i;
    i.kind = DrawItem::Kind::Picture;
    i.path = &path;
    i.rect = rect;
    i.color.a = alpha;
    return i;
}

// A painter on a surface of its own, as the window's is on an output of that size.
struct Canvas {
    Canvas(const std::filesystem::path& assets, int w, int h, PictureLoading loading,
           engine::Log& log, engine::sdl::FontLibrary& fonts)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          painter(renderer.get(), assets, log, fonts, loading),
          box(Letterbox::fit(w, h)) {}

    // Whether the frame's pictures were all there at its first prepare, as the first frame
    // asks for them (the calling thread helps with what is missing).
    bool prepareFirst(const DrawList& list) {
        const DrawList* lists[] = {&list};
        const std::size_t before = painter.picturesDecoded();
        painter.prepare(lists, {}, box, true, true);
        return painter.picturesDecoded() == before;
    }
    void frame(const DrawList& list) {
        painter.clear();
        painter.draw(list, box);
        SDL_RenderPresent(renderer.get());
        painter.endFrame();
    }
    bool samePixels(const Canvas& other) const {
        return surface->pitch == other.surface->pitch &&
               std::memcmp(surface->pixels, other.surface->pixels,
                           static_cast<std::size_t>(surface->pitch) * surface->h) == 0;
    }

    SurfacePtr surface;
    engine::sdl::RendererPtr renderer;
    CanvasPainter painter;
    Letterbox box;
};

class FramePictures : public ::testing::Test {
  protected:
    void SetUp() override {
        writePattern(dir.path() / view, 1000, 1000, 0xff0000u);
        writePattern(dir.path() / arrow, 120, 90, 0x0000ffu);
        writePattern(dir.path() / faded, 300, 300, 0xff00ffu);
        // The view, an arrow drawn twice, and a picture faded out entirely.
        list.items = {picture(view, {40, 460, 1000, 1000}), picture(arrow, {40, 1500, 120, 90}),
                      picture(arrow, {920, 1500, 120, 90}), picture(faded, {0, 0, 300, 300}, 0)};
    }

    support::TempDir dir;
    engine::Log log;
    engine::sdl::FontLibrary fonts{log, "English"};
    std::string view = "pictures/view.png", arrow = "pictures/arrow.png",
                faded = "pictures/faded.png";
    DrawList list;
};

TEST_F(FramePictures, EachPictureTheFrameDrawsIsDecodedOnceInItsOrder) {
    auto decoded = engine::sdl::decodeFramePictures(dir.path(), list, 0.5f);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].first, view);
    EXPECT_EQ(decoded[1].first, arrow);
    for (auto& [path, d] : decoded) {
        ASSERT_TRUE(d.surface) << path << ": " << d.error;
        EXPECT_EQ(d.scale, 0.5f);
    }
    EXPECT_EQ(decoded[0].second.surface->w, 500);
    // A picture that cannot be read comes back with its reason, for the painter to log.
    std::string missing = "pictures/missing.png";
    DrawList broken;
    broken.items = {picture(missing, {0, 0, 10, 10})};
    auto none = engine::sdl::decodeFramePictures(dir.path(), broken, 0.5f);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].second.surface);
    EXPECT_FALSE(none[0].second.error.empty());
}

// Handed over at the output's scale, the first frame needs no decode of its own and shows
// the same pixels as a painter that decodes each picture when it draws it; handed over at
// another scale (the output turned out bigger than the window), they are decoded anew at the
// right one and the frame is the same all the same.
TEST_F(FramePictures, HandedToThePainterTheyDrawAsPicturesDecodedWhenDrawn) {
    Canvas now(dir.path(), 540, 960, PictureLoading::WhenDrawn, log, fonts);
    now.frame(list);
    for (float scale : {CanvasPainter::pictureScale(now.box), 1.f}) {
        SCOPED_TRACE(scale);
        Canvas first(dir.path(), 540, 960, PictureLoading::Ahead, log, fonts);
        first.painter.adopt(engine::sdl::decodeFramePictures(dir.path(), list, scale));
        const bool atItsScale = scale == CanvasPainter::pictureScale(first.box);
        EXPECT_EQ(first.prepareFirst(list), atItsScale);
        first.frame(list);
        EXPECT_TRUE(first.samePixels(now));
        EXPECT_EQ(first.painter.pictureBytes(), now.painter.pictureBytes());
    }
    EXPECT_EQ(CanvasPainter::pictureScale(now.box), 0.5f);
    EXPECT_TRUE(log.errors().empty());
}

// The first frame's texts shaped before the window's painter exists: that painter takes each
// of them instead of shaping it again, and draws the same pixels as one that shapes its own.
TEST_F(FramePictures, TextsShapedAheadAreTakenAndDrawnAsTextsShapedWhenDrawn) {
    std::string title = "Å é ç · Привет · 脱出", note = "two lines\nof words", unseen = "later";
    auto text = [](const std::string& words, RectF rect, int size, bool bold, int align) {
        DrawItem i;
        i.kind = DrawItem::Kind::Text;
        i.text = &words;
        i.rect = rect;
        i.fontSize = size;
        i.bold = bold;
        i.align = align;
        return i;
    };
    DrawList texts;
    texts.items = {text(title, {40, 100, 1000, 160}, 80, true, 1),
                   text(note, {40, 400, 1000, 300}, 60, false, 0)};
    engine::sdl::FontLibrary aheadFonts{log, "English"};
    Canvas now(dir.path(), 540, 960, PictureLoading::WhenDrawn, log, fonts);
    Canvas first(dir.path(), 540, 960, PictureLoading::Ahead, log, aheadFonts);
    engine::sdl::shapeFrameTexts(dir.path(), log, aheadFonts, texts, first.box);
    ASSERT_EQ(aheadFonts.keptTexts(), 2u);
    now.frame(texts);
    first.frame(texts);
    EXPECT_EQ(aheadFonts.keptTexts(), 0u);
    EXPECT_TRUE(first.samePixels(now));
    EXPECT_EQ(first.painter.textsShaped(), now.painter.textsShaped());
    // Shaped for a frame that is not drawn after all: kept until let go of.
    DrawList other;
    other.items = {text(unseen, {0, 0, 500, 100}, 40, false, 1)};
    engine::sdl::shapeFrameTexts(dir.path(), log, aheadFonts, other, first.box);
    EXPECT_EQ(aheadFonts.keptTexts(), 1u);
    aheadFonts.forgetKept();
    EXPECT_EQ(aheadFonts.keptTexts(), 0u);
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
