// Times how a windowed program leaves, on one monotonic clock: it starts the program, waits
// for "first frame shown" on its standard error and a settling pause, asks it to quit, and
// then watches the X server and the process at once:
//  - window: until the program's window is unmapped or destroyed on the X server (what the
//    player sees go);
//  - exit: until the process is gone (its pidfd turns readable: what the system sees).
// The quit is SIGTERM, as a session ending sends it, or with --close the close button: a
// WM_DELETE_WINDOW message sent to the window through the X server, as a window manager sends
// it. A program that writes a line "quit trace: NAME=SECONDS ..." with CLOCK_MONOTONIC seconds
// (the game does with RE_QUIT_TRACE=1) has each mark printed as milliseconds after the ask.
//
//   quit_timer [--close] [--settle SECONDS] [--libs FILE] PROGRAM ARGS...
//   prints: WINDOW_MS EXIT_MS RESIDENT_KIB [NAME=MS ...]
// (-1 for a window it never had); with --libs it writes the shared libraries the program has
// mapped before the ask to FILE, one a line.
//
// No window manager runs under the benchmarks' Xvfb: the program's top-level windows are the
// root's children with its _NET_WM_PID.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_process.hpp"

namespace {

double monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The mapped top-level windows of the process.
std::vector<Window> windowsOf(Display* d, pid_t pid) {
    std::vector<Window> found;
    Atom wmPid = XInternAtom(d, "_NET_WM_PID", True);
    if (wmPid == None) return found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return found;
    for (unsigned i = 0; i < n; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(d, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &value) == Success &&
            value && items == 1 && format == 32 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
                found.push_back(children[i]);
        }
        if (value) XFree(value);
    }
    if (children) XFree(children);
    return found;
}

// The shared objects mapped in the process, each once.
void writeLibraries(pid_t pid, const char* file) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        auto slash = line.find('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (std::find(found.begin(), found.end(), path) == found.end()) found.push_back(path);
    }
    std::ofstream out(file);
    for (const auto& path : found)
        out << path << '\n';
}

void closeWindow(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

// The options before the program: --close, --settle SECONDS, --libs FILE; `first` is where
// the program's words begin.
struct Options {
    bool byButton = false;
    double settle = 0.5;
    const char* libs = nullptr;
    int first = 1;
};

Options readOptions(int argc, char** argv) {
    Options o;
    int& first = o.first;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--close") == 0)
            o.byButton = true;
        else if (std::strcmp(argv[first], "--settle") == 0 && first + 1 < argc)
            o.settle = std::atof(argv[++first]);
        else if (std::strcmp(argv[first], "--libs") == 0 && first + 1 < argc)
            o.libs = argv[++first];
        else
            break;
    }
    return o;
}

// When the last of the program's windows was unmapped or destroyed, and when the process was
// gone: -1 for what did not happen before five seconds passed with nothing to read.
struct Gone {
    double gone = -1, exited = -1;
};

// Watches the X server and the process at once after the ask.
Gone watchLeaving(Display* display, int pidfd, std::vector<Window> windows) {
    double gone = -1, exited = -1;
    std::size_t open = windows.size();
    while (exited < 0 || (open > 0 && gone < 0)) {
        pollfd watch[2] = {{ConnectionNumber(display), POLLIN, 0}, {pidfd, POLLIN, 0}};
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if ((e.type == UnmapNotify || e.type == DestroyNotify) && open > 0) {
                Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
                auto it = std::find(windows.begin(), windows.end(), w);
                if (it == windows.end()) continue;
                windows.erase(it);
                if (--open == 0) gone = monotonic();
            }
        }
        if (exited < 0 || open > 0) {
            if (poll(watch, 2, 5000) <= 0) break;
            if (watch[1].revents) exited = exited < 0 ? monotonic() : exited;
        }
    }
    return {gone, exited};
}

// The marks of the program's quit trace (NAME=SECONDS pairs), as milliseconds after the ask.
void printTrace(const std::string& trace, double asked) {
    char name[64];
    double at = 0;
    int used = 0;
    for (const char* p = trace.c_str(); std::sscanf(p, " %63[^=]=%lf%n", name, &at, &used) == 2;
         p += used)
        std::printf(" %s=%.3f", name, (at - asked) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    const auto [byButton, settle, libs, first] = options;
    if (first >= argc) {
        std::fprintf(stderr,
                     "usage: quit_timer [--close] [--settle SECONDS] [--libs FILE] PROGRAM "
                     "ARGS...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "quit_timer: no X display\n");
        return 1;
    }

    const bench::Spawned child = bench::spawnReadingStderr(argv + first, "quit_timer");
    if (child.pid == 0) return 1;
    const pid_t pid = child.pid;
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    FILE* err = child.err;
    char line[4096];
    bool shown = false;
    while (!shown && std::fgets(line, sizeof line, err))
        shown = std::strstr(line, "first frame shown") != nullptr;
    if (!shown) {
        std::fprintf(stderr, "quit_timer: %s showed no first frame\n", argv[first]);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    // The rest of its output, read as it comes so that it never blocks; the trace kept.
    std::mutex traceLock;
    std::string trace;
    std::thread drain([&] {
        char rest[4096];
        while (std::fgets(rest, sizeof rest, err)) {
            if (const char* t = std::strstr(rest, "quit trace:")) {
                const std::lock_guard<std::mutex> hold(traceLock);
                trace = t + std::strlen("quit trace:");
            }
        }
    });
    timespec pause{
        static_cast<time_t>(settle),
        static_cast<long>((settle - static_cast<double>(static_cast<long>(settle))) * 1e9)};
    nanosleep(&pause, nullptr);

    std::vector<Window> windows = windowsOf(display, pid);
    for (Window w : windows)
        XSelectInput(display, w, StructureNotifyMask);
    XSync(display, False);
    const long rss = bench::statusKiB(pid, "VmRSS:");
    if (libs) writeLibraries(pid, libs);

    const double asked = monotonic();
    if (byButton && !windows.empty())
        closeWindow(display, windows.front());
    else
        kill(pid, SIGTERM);
    const auto [gone, exited] = watchLeaving(display, pidfd, windows);
    int status = 0;
    waitpid(pid, &status, 0);
    drain.join();
    XCloseDisplay(display);

    auto ms = [asked](double t) { return t < 0 ? -1.0 : (t - asked) * 1000; };
    std::printf("%.3f %.3f %ld", ms(gone), ms(exited), rss);
    printTrace(trace, asked);
    std::printf("\n");
    return exited < 0 ? 1 : 0;
}
