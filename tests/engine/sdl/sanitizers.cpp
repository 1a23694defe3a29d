// Under the sanitizers the window tests draw without GL: the GL drivers are unloaded before
// the leak report and their allocations would show as leaks of unknown origin. The GPU path
// is covered by the ordinary build.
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
