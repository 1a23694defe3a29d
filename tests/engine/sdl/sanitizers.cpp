// Under AddressSanitizer the window tests draw without GL: the GL drivers are unloaded before the
// leak report and their allocations would show as leaks of unknown origin. The GPU path is
// covered by the ordinary build.
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {
struct SoftwareDrawing {
    SoftwareDrawing() {
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        // For the game's executable that the tests start.
        setenv("LSAN_OPTIONS", "suppressions=" RE_LSAN_SUPPRESSIONS, 0);
    }
} softwareDrawing;
}  // namespace
#endif

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer too the windows draw without GL: the drivers' own threads are not
// instrumented, and what they share with the game is nothing the game's code orders.
namespace {
struct SoftwareDrawingWithoutRaces {
    SoftwareDrawingWithoutRaces() {
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
} softwareDrawingWithoutRaces;
}  // namespace
#endif
