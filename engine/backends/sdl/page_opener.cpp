/*
 * Starts one opener process per address and keeps its pid until reap() collects it; open() reaps
 * first, so finished ones do not pile up.
 */
#include "engine/backends/sdl/page_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace engine::sdl {

PageOpener::~PageOpener() {
    reap();
}

bool PageOpener::open(const std::string& url, std::string& error) {
    reap();
    std::string program = m_program;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "cannot start " + m_program + ": " + std::strerror(rc);
        return false;
    }
    m_children.push_back(pid);
    return true;
}

void PageOpener::reap() {
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // WNOHANG gives 0 for a child still running, which stays listed; a negative result means
        // there is nothing to wait for.
        return done == pid || done < 0;
    });
}

}  // namespace engine::sdl
