// The pictures of frames and controls, and the browser build's country flags, have at least as
// many pixels as a phone with three device pixels to a CSS pixel draws them with: 390 CSS
// pixels across are 1170 device pixels for the 1080 pixel canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/backends/headless/runner.hpp"
#include "engine/world/widgets.hpp"
#include "game/register.hpp"

namespace {

// About 1.083 device pixels to a canvas pixel: a picture drawn 540 canvas pixels wide needs 585
// pixels of its own.
constexpr float kDevicePerCanvas = 1170.f / 1080.f;

// Zero by zero stands for a file that could not be read.
struct Size {
    int w = 0, h = 0;
};

// A PNG's size from its header.
Size pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), 24)) return {};
    // Joins four bytes, highest first, as PNG stores its numbers: 0, 0, 4, 56 gives 4 * 256 + 56 =
    // 1080. The width starts at byte 16 and the height at byte 20, so 24 bytes are enough.
    auto be = [&](int at) { return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
    return {be(16), be(20)};
}

TEST(SharpPictures, FramesAndControlsAreNotEnlargedOnAPhone) {
    int checked = 0;
    for (const char* scene : {"gdpr", "title", "room1", "ending1", "ending2"}) {
        engine::Registry registry;
        game::registerGame(registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        options.scene = scene;
        engine::HeadlessRunner runner(registry, options, [](const std::string&) {});
        ASSERT_TRUE(runner.start());
        runner.frames(2);
        engine::Engine& e = runner.engine();
        for (const auto& o : e.objects()) {
            const auto* image = o->getComponent<engine::Image>();
            if (!image || !image->picture->path.starts_with("pictures/ui/")) continue;
            const Size s = pngSize(std::filesystem::path(RE_ASSETS_DIR) / image->picture->path);
            ASSERT_GT(s.w, 0) << image->picture->path;
            engine::RectF r = e.canvasRect(*o);
            // A picture that keeps its shape fills only part of its box, so the drawn size is what
            // counts. A 200x100 picture in a 300x300 box gets k = min(1.5, 3) = 1.5 and is drawn
            // 300x150.
            if (image->preserveAspect) {
                const float k =
                    std::min(r.w / static_cast<float>(s.w), r.h / static_cast<float>(s.h));
                r.w = static_cast<float>(s.w) * k;
                r.h = static_cast<float>(s.h) * k;
            }
            // Half a pixel of slack allows for rounding: 100 canvas pixels need 108.33, and a
            // picture 108 wide still passes.
            EXPECT_GE(static_cast<float>(s.w) + 0.5f, r.w * kDevicePerCanvas)
                << scene << "/" << o->name() << ": " << image->picture->path << " is " << s.w
                << " wide, drawn " << r.w * kDevicePerCanvas;
            EXPECT_GE(static_cast<float>(s.h) + 0.5f, r.h * kDevicePerCanvas)
                << scene << "/" << o->name() << ": " << image->picture->path << " is " << s.h
                << " tall, drawn " << r.h * kDevicePerCanvas;
            ++checked;
        }
    }
    // Keeps the test from passing emptily if the path prefix stopped matching the scenes'
    // pictures.
    EXPECT_GT(checked, 50);
}

#ifdef RE_WEB_FLAGS_DIR
TEST(SharpPictures, TheBrowsersFlagsAreAsLargeAsTheConsentScreenDrawsThem) {
    engine::Registry registry;
    game::registerGame(registry);
    engine::RunnerOptions options;
    options.assetsDir = RE_ASSETS_DIR;
    options.scene = "gdpr";
    engine::HeadlessRunner runner(registry, options, [](const std::string&) {});
    ASSERT_TRUE(runner.start());
    runner.frames(2);
    const auto* flag = runner.engine().findAnyObject("FlagImage");
    ASSERT_NE(flag, nullptr);
    // One box serves for all the flags, as each is measured against the same FlagImage. Here there
    // is no slack and no fitting to shape: a flag must cover the whole box both ways.
    const engine::RectF r = runner.engine().canvasRect(*flag);
    int flags = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RE_WEB_FLAGS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        const Size s = pngSize(entry.path());
        EXPECT_GE(s.w, r.w * kDevicePerCanvas) << entry.path();
        EXPECT_GE(s.h, r.h * kDevicePerCanvas) << entry.path();
        ++flags;
    }
    // A folder without PNG files would otherwise pass with nothing compared, so it is reported as
    // skipped.
    if (flags == 0) GTEST_SKIP() << "the browser's flags are not made (web_flags)";
}
#endif

}  // namespace
