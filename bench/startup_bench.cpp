// The game's start-up and idle cost beside a bare SDL2 program, each as a process of its own
// on a private Xvfb display with SDL's dummy sound:
//   Startup_Bare, Startup_Game   wall time from the start of the process to its first presented
//                                frame (both say "first frame shown" then); exit_ms adds the
//                                time to quit; rss_MiB is the peak resident memory
//   Resident_Game                peak resident memory with the scene up for a second
//   Idle_Game                    CPU share of a still scene (start-up subtracted)
// Run: build/default/bench/re_bench --benchmark_filter='Startup|Idle'
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/virtual_display.hpp"

extern char** environ;

namespace {

constexpr const char* kWindow = "540x960";

struct Usage {
    bool ok = false;
    double firstFrameSeconds = 0;  // when the program said its first frame was shown
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double rssMiB = 0;
};

Usage runProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Usage u;
    int fds[2];
    if (pipe(fds) != 0) return u;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return u;
    }
    // Read what the program says as it says it; the first frame is marked by its line.
    std::string said;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        said.append(buf, static_cast<std::size_t>(n));
        if (u.firstFrameSeconds == 0 && said.find("first frame shown") != std::string::npos)
            u.firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(fds[0]);
    int status = 0;
    rusage r{};
    if (wait4(pid, &status, 0, &r) != pid) return u;
    u.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    u.cpuSeconds = static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    u.rssMiB = static_cast<double>(r.ru_maxrss) / 1024.0;
    u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && u.firstFrameSeconds > 0;
    return u;
}

support::VirtualDisplay& display() {
    static support::VirtualDisplay d;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return d;
}

std::vector<std::string> gameArgs(double quitAfter) {
    return {RE_GAME_EXE,
            "--assets",
            std::string(RE_FIXTURES_DIR) + "/sdl",
            "--window",
            kWindow,
            "--quit-after",
            std::to_string(quitAfter)};
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    if (!display().ok()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    double rss = 0, exit = 0;
    for (auto _ : state) {
        Usage u = runProcess(args);
        if (!u.ok) {
            state.SkipWithError("the program did not show a frame and end");
            return;
        }
        state.SetIterationTime(u.firstFrameSeconds);
        rss = std::max(rss, u.rssMiB);
        exit += u.wallSeconds * 1000;
    }
    state.counters["rss_MiB"] = rss;
    state.counters["exit_ms"] = exit / static_cast<double>(state.iterations());
}

void Startup_Bare(benchmark::State& state) {
    measure(state, {RE_BARE_EXE, "540", "960"});
}
void Startup_Game(benchmark::State& state) {
    measure(state, gameArgs(0));
}
// Memory with the scene up for a second, past the first frame's textures and text.
void Resident_Game(benchmark::State& state) {
    measure(state, gameArgs(1));
}

void Idle_Game(benchmark::State& state) {
    if (!display().ok()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    constexpr double kStill = 3;
    double share = 0;
    for (auto _ : state) {
        Usage start = runProcess(gameArgs(0));
        Usage still = runProcess(gameArgs(kStill));
        if (!start.ok || !still.ok) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        state.SetIterationTime(still.wallSeconds);
        share = std::max(share, (still.cpuSeconds - start.cpuSeconds) / kStill * 100);
    }
    state.counters["cpu_percent"] = share;
}

BENCHMARK(Startup_Bare)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(Startup_Game)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(Resident_Game)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Idle_Game)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
