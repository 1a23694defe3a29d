// The yardstick of leaving: a program without a window that holds as much memory as the game
// and leaves the moment it is asked (SIGTERM), so that what is left of a quit is the system
// taking the process down. It fills MIB mebibytes in one block, in small pages, or with
// "huge" in transparent huge pages where the system gives them.
// Usage: resident MIB [huge]
#include <signal.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const std::size_t bytes = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 120) << 20;
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return 1;
    if (argc > 2 && std::strcmp(argv[2], "huge") == 0) madvise(block, bytes, MADV_HUGEPAGE);
    std::memset(block, 1, bytes);
    std::fprintf(stderr, "resident: first frame shown\n");
    int signal = 0;
    sigwait(&term, &signal);
    std::_Exit(0);
}
