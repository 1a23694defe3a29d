#pragma once
// A program the benchmarks start and watch: its standard error in a pipe that the caller reads
// line by line (they wait there for what it writes, such as "first frame shown"), and figures
// from its /proc status.
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

extern char** environ;

namespace bench {

struct Spawned {
    pid_t pid = 0;        // 0: not started (the reason was written, after `who`)
    FILE* err = nullptr;  // the program's standard error
};

inline Spawned spawnReadingStderr(char** argv, const char* who) {
    Spawned s;
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror(who);
        return s;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int failed = posix_spawn(&s.pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) {
        errno = failed;  // posix_spawn answers with the error instead of setting it
        std::perror(who);
        close(fds[0]);
        s.pid = 0;
        return s;
    }
    s.err = fdopen(fds[0], "r");
    return s;
}

// A "Key:" line of /proc/PID/status in KiB (VmRSS:, VmHWM:), 0 where there is none.
inline long statusKiB(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

}  // namespace bench
