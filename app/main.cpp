// roomescape: the game. Without options it opens its window; `roomescape --headless --script
// FILE` plays it from a script and writes the trace (see docs/headless-runner.md).
#include <cstdio>

#include "app/modes.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    app::Options options;
    if (!app::parseOptions(argc, argv, options)) {
        app::printUsage();
        return 2;
    }
    if (!options.headless) return app::runDesktop(options);
    if (options.script.empty()) {
        std::fputs("roomescape: --headless needs --script FILE (or - for standard input)\n",
                   stderr);
        return 2;
    }
    return app::runHeadless(options);
}
