// Starts a program and tells how long it took to show its first frame (the moment it writes
// "first frame shown" to its standard error), and how much memory it holds a second later.
//   first_frame PROGRAM ARGS...     prints: MILLISECONDS RESIDENT_KIB PEAK_KIB
// The program is then asked to leave (SIGTERM) and waited for.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "bench/child_process.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM ARGS...\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    const bench::Spawned child = bench::spawnReadingStderr(argv + 1, "first_frame");
    if (child.pid == 0) return 1;
    const pid_t pid = child.pid;
    FILE* err = child.err;
    char line[1024];
    double ms = -1;
    while (std::fgets(line, sizeof line, err))
        if (std::strstr(line, "first frame shown")) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
            break;
        }
    // Whatever it writes later must not block it.
    std::thread drain([err] {
        char rest[1024];
        while (std::fgets(rest, sizeof rest, err)) {
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long rss = bench::statusKiB(pid, "VmRSS:"), peak = bench::statusKiB(pid, "VmHWM:");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    drain.join();
    std::printf("%.1f %ld %ld\n", ms, rss, peak);
    return ms < 0 ? 1 : 0;
}
