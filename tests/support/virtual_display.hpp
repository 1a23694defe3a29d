#pragma once
// An X server of its own for a test (Xvfb), so window tests run where there is no display.
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace support {

class VirtualDisplay final {
  public:
    // Starts Xvfb on a free display number and points DISPLAY at it. ok() is false when there
    // is no Xvfb.
    VirtualDisplay() {
        keepDisplayLibrariesLoaded();
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::string args[] = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                              "1080x1920x24", "-nolisten",  "tcp", "-noreset"};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                        args[4].data(), args[5].data(), args[6].data(), args[7].data(),
                        args[8].data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
        int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return;
        m_display = ":" + number;
        setenv("DISPLAY", m_display.c_str(), 1);
    }
    ~VirtualDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !m_display.empty(); }
    const std::string& display() const { return m_display; }

  private:
    // SDL loads the X libraries itself and unloads them when it quits; what they keep until
    // the process ends would then be reported as leaks of unknown origin. Held here, they stay
    // named, and the sanitizer's suppressions can tell them from the game's.
    static void keepDisplayLibrariesLoaded() {
        for (const char* lib :
             {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXfixes.so.3",
              "libXrandr.so.2", "libXss.so.1", "libxkbcommon.so.0", "libdbus-1.so.3"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }

    pid_t m_pid = 0;
    std::string m_display;
};

}  // namespace support
