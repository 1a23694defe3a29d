// Leaving the desktop game: the window goes and the sound stops the moment the quit is seen,
// and the process ends only once every save handed to the store's writer is in the file. The
// game leaves with _Exit, so each case runs in a child process and the file is read after it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/backends/sdl/sdl_app.hpp"
#include "tests/engine/sdl/probe_scene.hpp"
#include "tests/engine/store/store_test_support.hpp"
#include "tests/support/virtual_display.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullTeardown = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFullTeardown = true;
#else
constexpr bool kFullTeardown = false;
#endif
#else
constexpr bool kFullTeardown = false;
#endif

constexpr int kSaves = 40;

std::string flagKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "flag%03d", i);
    return key;
}

// The child: the game on the splash fixture, which hands the writer kSaves saves of 256 flags
// in its last frame and is then asked to quit, and leaves.
[[noreturn]] void playAndLeave(const std::filesystem::path& store) {
    engine::Log log;
    engine::Registry registry;
    sdltest::registerProbeGame(registry);
    engine::sdl::DesktopOptions o;
    o.assetsDir = std::filesystem::path(RE_FIXTURES_DIR) / "sdl";
    o.store = store;
    o.language = "English";
    o.windowWidth = 540;
    o.windowHeight = 960;
    auto app = std::make_unique<engine::sdl::SdlApp>(registry, o, log);
    std::string error;
    if (!app->start(error)) {
        std::fprintf(stderr, "start: %s\n", error.c_str());
        std::_Exit(3);
    }
    for (int i = 0; i < 5; ++i)
        app->step();
    auto& saves = app->engine().store();
    for (int s = 0; s < kSaves; ++s) {
        for (int i = 0; i < 256; ++i)
            saves.setInt(flagKey(i), (s + i) % 2);
        saves.commitThen({});
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    for (int i = 0; i < 100 && app->step(); ++i) {
    }
    app->leaveNow();
    app.reset();  // only where everything is taken down piece by piece
    std::_Exit(0);
}

TEST(Leaving, TheWindowGoesFirstAndEverySaveHandedOverIsInTheFileWhenTheProcessEnds) {
    support::VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << "Xvfb is not installed";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        engine::testing::TempFolder dir;
        const auto store = dir.path() / "store.sqlite3";
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(err[0]);
            dup2(err[1], 2);
            setenv("RE_QUIT_TRACE", "1", 1);
            unsetenv("RE_FULL_TEARDOWN");
            playAndLeave(store);
        }
        close(err[1]);
        std::string out;
        char buf[512];
        for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<std::size_t>(n));
        close(err[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << out;

        // The last of the saves, whole, as the next start reads it.
        std::map<std::string, int> rows;
        for (auto& [key, value] : engine::testing::rowsOf(store))
            rows[key] = value;
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(rows[flagKey(i)], (kSaves - 1 + i) % 2) << flagKey(i);

        if (kFullTeardown) return;
        // What the player sees and hears goes before the save is waited for.
        std::map<std::string, double> at;
        auto line = out.find("quit trace:");
        ASSERT_NE(line, std::string::npos) << out;
        char name[32];
        double t = 0;
        int used = 0;
        for (const char* p = out.c_str() + line + 11;
             std::sscanf(p, " %31[^=]=%lf%n", name, &t, &used) == 2; p += used)
            at[name] = t;
        ASSERT_EQ(at.size(), 5u) << out;
        EXPECT_GT(at["seen"], 0) << out;
        EXPECT_LE(at["seen"], at["hidden"]) << out;
        EXPECT_LE(at["hidden"], at["silent"]) << out;
        EXPECT_LE(at["silent"], at["saved"]) << out;
        EXPECT_LE(at["saved"], at["exit"]) << out;
    }
}

}  // namespace
