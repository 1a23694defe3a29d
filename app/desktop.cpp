// The game in its window.
#include <cstdio>
#include <string>

#include "app/modes.hpp"
#include "engine/backends/sdl/sdl_app.hpp"
#include "game/register.hpp"

namespace app {

int runDesktop(Options& o) {
    engine::Log log;
    // What the game logs goes to the console, as a device's log would show it.
    log.addListener([](engine::LogLevel level, std::string_view text) {
        std::fprintf(stderr, "roomescape: %s%.*s\n",
                     level == engine::LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    });
    engine::Registry registry;
    game::registerGame(registry);
    engine::sdl::SdlApp app(registry, o.desktop, log);
    std::string error;
    if (!app.start(error)) {
        std::fprintf(stderr, "roomescape: %s\n", error.c_str());
        return 1;
    }
    app.run();
    app.leaveNow();
    return 0;
}

}  // namespace app
