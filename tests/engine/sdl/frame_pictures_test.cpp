// The first frame's pictures, decoded while the window opens and handed to the painter once
// it is made: each drawn once, the same pixels as a picture decoded when drawn, and none used
// at a scale the output does not draw it at.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>

#include "engine/backends/sdl/frame_pictures.hpp"
#include "tests/engine/sdl/painter_canvas.hpp"
#include "tests/support/harness.hpp"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::RectF;
using engine::sdl::CanvasPainter;
using engine::sdl::PictureLoading;
using sdltest::picture;

// Fine stripes and a gradient: a picture shrunk any other way shows other pixels.
void writePattern(const std::filesystem::path& file, int w, int h, Uint32 tint) {
    sdltest::writePng(file, w, h, 0, true, tint);
}

struct Canvas : sdltest::PainterCanvas {
    using PainterCanvas::PainterCanvas;

    // Whether the frame's pictures were all there at its first prepare, as the first frame
    // asks for them (the calling thread helps with what is missing).
    bool prepareFirst(const DrawList& list) {
        const DrawList* lists[] = {&list};
        const std::size_t before = painter.picturesDecoded();
        painter.prepare(lists, {}, box, true, true);
        return painter.picturesDecoded() == before;
    }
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
