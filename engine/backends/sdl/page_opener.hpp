#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine::sdl {

// Hands a page address to the desktop's opener (xdg-open) as a process of its own. The
// address is one argument of a direct start, never a command line for a shell, so nothing in
// it can run as a command. The opener is not waited for: the frame must not block.
class PageOpener final {
  public:
    explicit PageOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}
    ~PageOpener();
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;

    // True when the opener was started; otherwise the error says why.
    bool open(const std::string& url, std::string& error);
    // Collects openers that have finished, so they do not linger as zombies.
    void reap();
    std::size_t running() const { return m_children.size(); }

  private:
    std::string m_program;
    std::vector<pid_t> m_children;
};

}  // namespace engine::sdl
