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

extern char** environ;

namespace {
long statusKiB(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM ARGS...\n");
        return 2;
    }
    int fds[2];
    if (pipe(fds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::perror("first_frame");
        return 1;
    }
    close(fds[1]);
    FILE* err = fdopen(fds[0], "r");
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
    long rss = statusKiB(pid, "VmRSS:"), peak = statusKiB(pid, "VmHWM:");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    drain.join();
    std::printf("%.1f %ld %ld\n", ms, rss, peak);
    return ms < 0 ? 1 : 0;
}
