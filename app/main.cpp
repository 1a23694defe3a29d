// roomescape: the game. `roomescape --headless --script FILE` plays it from a script and
// writes the trace; see docs/headless-runner.md.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/backends/headless/runner.hpp"
#include "game/register.hpp"
#include "game/state/persistence.hpp"

namespace {

struct Options {
    bool headless = false;
    std::string script;
    engine::RunnerOptions runner;
    std::string language, platform, device;
};

void usage() {
    std::fputs(
        "usage: roomescape --headless --script FILE [--scene NAME] [--store PATH] [--dt SECONDS]\n"
        "                  [--assets DIR] [--language NAME] [--platform NAME] [--device MODEL]\n",
        stderr);
}

bool parse(int argc, char** argv, Options& o) {
    o.runner.assetsDir = RE_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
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
        else if (a == "--dt" && next(v)) {
            char* end = nullptr;
            double dt = std::strtod(v.c_str(), &end);
            if (!end || *end || !(dt > 0 && dt <= 1)) {
                std::fprintf(stderr, "roomescape: --dt takes seconds between 0 and 1\n");
                return false;
            }
            o.runner.dt = dt;
        } else {
            std::fprintf(stderr, "roomescape: unknown or incomplete option \"%s\"\n", a.c_str());
            return false;
        }
    }
    return true;
}

int runHeadless(Options& o) {
    engine::Registry registry;
    game::registerGame(registry);
    engine::HeadlessRunner runner(registry, o.runner, [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    auto& sys = runner.platform().system();
    sys.platform = "LinuxPlayer";
    if (!o.language.empty()) sys.language = o.language;
    if (!o.platform.empty()) sys.platform = o.platform;
    if (!o.device.empty()) sys.deviceModel = o.device;
    runner.addDump("flags", game::dumpGameFlags);
    runner.addDump("consent", game::dumpConsentFlags);
    runner.addDump("store", game::dumpStoredFlags);

    std::ifstream file;
    std::istream* in = &std::cin;
    if (o.script != "-") {
        file.open(o.script);
        if (!file) {
            std::fprintf(stderr, "roomescape: cannot read the script \"%s\"\n", o.script.c_str());
            return 2;
        }
        in = &file;
    }
    if (!runner.start()) {
        std::fprintf(stderr, "roomescape: the game could not start; the trace says why\n");
        return 1;
    }
    std::string error;
    int status = runner.run(*in, error);
    std::fflush(stdout);
    if (status != 0) std::fprintf(stderr, "roomescape: %s\n", error.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    if (o.headless) {
        if (o.script.empty()) {
            std::fputs("roomescape: --headless needs --script FILE (or - for standard input)\n",
                       stderr);
            return 2;
        }
        return runHeadless(o);
    }
    std::fputs("roomescape: this build has no window yet; run it with --headless --script FILE\n",
               stderr);
    return 1;
}
