// The scripted run without window or sound, with the screenshot action the window's drawing
// code brings.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/modes.hpp"
#include "engine/ads/ad_script.hpp"
#include "engine/backends/sdl/offscreen_canvas.hpp"
#include "game/register.hpp"
#include "game/state/persistence.hpp"

namespace app {

namespace {
// {"do":"screenshot","file":"x.png"}: the canvas as the window would show it now.
void addScreenshot(engine::HeadlessRunner& runner, const std::filesystem::path& assetsDir) {
    // The lambda shares one slot for the canvas, which stays empty until the first screenshot, so
    // a script that takes none never builds a canvas. The outer shared pointer also keeps the
    // lambda copyable, which a captured unique_ptr would not.
    auto canvas = std::make_shared<std::unique_ptr<engine::sdl::OffscreenCanvas>>();
    runner.addAction(
        "screenshot", [canvas, assetsDir](engine::HeadlessRunner& r, const nlohmann::json& line,
                                          std::string& error) {
            auto file = line.find("file");
            // The order matters: the iterator may be read only once it is known not to be the end,
            // and get<std::string> throws on a value of another type.
            if (file == line.end() || !file->is_string() || file->get<std::string>().empty()) {
                error = "\"screenshot\" needs \"file\": a PNG file name";
                return false;
            }
            auto& engine = r.engine();
            if (!*canvas)
                *canvas = std::make_unique<engine::sdl::OffscreenCanvas>(assetsDir, engine.log(),
                                                                         engine.system().language);
            // A canvas that is not ready stays in its slot, so the next screenshot asks it again
            // rather than building another.
            if (!(*canvas)->ready()) {
                error = "screenshots cannot be drawn here (see the log)";
                return false;
            }
            // Scene starts due now run first, as before any frame the player would see.
            engine.runPendingStarts();
            (*canvas)->drawEngine(engine);
            return (*canvas)->savePng(file->get<std::string>(), error);
        });
}
}  // namespace

int runHeadless(Options& o) {
    engine::Registry registry;
    game::registerGame(registry);
    // Writing by length passes a line on whole, even with a zero byte inside. Standard output
    // carries the trace, and this function's own messages go to standard error.
    engine::HeadlessRunner runner(registry, o.runner, [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    auto& sys = runner.platform().system();
    // Set before start(), so the game finds these values from its beginning. The default platform
    // comes first so that --platform can replace it; an empty option leaves the value alone.
    sys.platform = "LinuxPlayer";
    if (!o.language.empty()) sys.language = o.language;
    if (!o.platform.empty()) sys.platform = o.platform;
    if (!o.device.empty()) sys.deviceModel = o.device;
    engine::ads::addScriptActions(runner);
    runner.addDump("flags", game::dumpGameFlags);
    runner.addDump("consent", game::dumpConsentFlags);
    runner.addDump("store", game::dumpStoredFlags);
    runner.addDump("saves", game::dumpSaves);
    addScreenshot(runner, o.runner.assetsDir);

    std::ifstream file;
    std::istream* in = &std::cin;
    // The stream is declared outside this block because in points to it until the run ends. An
    // unreadable script returns 2 before the game is started.
    if (o.script != "-") {
        file.open(o.script);
        if (!file) {
            std::fprintf(stderr, "roomescape: cannot read the script \"%s\"\n", o.script.c_str());
            return 2;
        }
        in = &file;
    }
    if (!runner.start()) {
        std::fprintf(stderr, "roomescape: the game could not start; the trace says why\n");
        return 1;
    }
    std::string error;
    int status = runner.run(*in, error);
    // Flushed first so that the buffered trace comes before the error when both streams go to one
    // place.
    std::fflush(stdout);
    if (status != 0) std::fprintf(stderr, "roomescape: %s\n", error.c_str());
    return status;
}

}  // namespace app
