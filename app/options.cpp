/*
 * Turns the command line into one Options object and prints the usage and version texts.
 * wantsHelpOrVersion has to run first, since parseOptions refuses --help and --version as unknown.
 * parseOptions reads from left to right, so a repeated option keeps its last value, and the first
 * bad argument ends it with a message. What both modes share is then copied into the window's
 * options.
 */
#include "app/options.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app {

namespace {
// Kept by hand: an option added to parseOptions shows up here only if it is written in.
const char* const kUsage =
    "usage: roomescape [--assets DIR] [--scene NAME] [--store PATH] [--language NAME]\n"
    "                  [--platform NAME] [--device MODEL]\n"
    "                  [--record FILE] [--window WIDTHxHEIGHT] [--fullscreen] [--software]\n"
    "                  [--quit-after SECONDS]\n"
    "       roomescape --headless --script FILE [--dt SECONDS] [same --assets ... --device]\n"
    "       roomescape check [--solve] [--walkthroughs DIR] [--consistency] [--assets DIR]\n"
    "       roomescape --help | --version\n"
    "In the window: Escape is the back key, F11 switches full screen, F12 saves a "
    "screenshot.\n";
}  // namespace

void printUsage(std::FILE* to) {
    std::fputs(kUsage, to);
}

void printVersion() {
    std::printf("roomescape %s\n", RE_VERSION);
}

// Looks at every argument, values included, so "--script --help" prints the usage. The first match
// wins: "--version --help" prints only the version.
bool wantsHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            printUsage(stdout);
            return true;
        }
        if (a == "--version") {
            printVersion();
            return true;
        }
    }
    return false;
}

namespace {
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "1.5" passes, while "" leaves end at the start and "1.5s"
    // leaves it on the "s". out is written even when this fails.
    return end && end != text.c_str() && !*end;
}

bool windowSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long lw = std::strtol(text.c_str(), &end, 10);
    // The width must end exactly at the first "x": "540x960" stops at index 3 and passes, "540
    // x960" stops at the space and does not.
    if (end != text.c_str() + x) return false;
    long lh = std::strtol(text.c_str() + x + 1, &end, 10);
    // A missing height reads as 0 and falls under the minimum, and strtol clamps a huge number,
    // which then exceeds the maximum. The upper bound also makes the casts to int lossless. w and
    // h change only on success.
    if (*end || lw < 90 || lh < 160 || lw > 16384 || lh > 16384) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}
}  // namespace

bool parseOptions(int argc, char** argv, Options& o) {
    o.runner.assetsDir = RE_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value it takes, whatever that looks like: "--scene --dt" names a scene
        // "--dt". With nothing left it returns false, and the option falls through to the last
        // else.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        double d = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--script" && next(v))
            o.script = v;
        else if (a == "--scene" && next(v))
            o.runner.scene = v;
        else if (a == "--store" && next(v))
            o.runner.store = v;
        else if (a == "--assets" && next(v))
            o.runner.assetsDir = v;
        else if (a == "--language" && next(v))
            o.language = v;
        else if (a == "--platform" && next(v))
            o.platform = v;
        else if (a == "--device" && next(v))
            o.device = v;
        else if (a == "--record" && next(v))
            o.desktop.record = v;
        else if (a == "--fullscreen")
            o.desktop.fullScreen = true;
        else if (a == "--software")
            o.desktop.softwareRenderer = true;
        else if (a == "--window" && next(v)) {
            if (!windowSize(v, o.desktop.windowWidth, o.desktop.windowHeight)) {
                std::fprintf(stderr, "roomescape: --window takes WIDTHxHEIGHT, e.g. 540x960\n");
                return false;
            }
        } else if (a == "--quit-after" && next(v)) {
            if (!number(v, d) || d < 0) {
                std::fprintf(stderr, "roomescape: --quit-after takes seconds >= 0\n");
                return false;
            }
            o.desktop.quitAfter = d;
        } else if (a == "--dt" && next(v)) {
            // Written as a negated range so that NaN, which strtod accepts and which fails every
            // comparison, is refused too.
            if (!number(v, d) || !(d > 0 && d <= 1)) {
                std::fprintf(stderr, "roomescape: --dt takes seconds between 0 and 1\n");
                return false;
            }
            o.runner.dt = d;
        } else {
            std::fprintf(stderr, "roomescape: unknown or incomplete option \"%s\"\n", a.c_str());
            return false;
        }
    }
    // Both modes read the same game.
    o.desktop.assetsDir = o.runner.assetsDir;
    // Copied after the loop, so the order of the options does not matter.
    o.desktop.scene = o.runner.scene;
    o.desktop.store = o.runner.store;
    o.desktop.language = o.language;
    o.desktop.platform = o.platform;
    o.desktop.device = o.device;
    return true;
}

}  // namespace app
