// roomescape: the game. Without options it opens its window; `roomescape --headless --script
// FILE` plays it from a script and writes the trace (see docs/headless-runner.md).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/modes.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    app::Options options;
    if (app::wantsHelpOrVersion(argc, argv)) return 0;
    if (argc > 1 && std::string_view(argv[1]) == "check") {
        // roomescape check [--solve] [--walkthroughs DIR] [--consistency] [--assets DIR]
        bool solve = false, consistency = false;
        std::string walkthroughs;
        std::vector<char*> rest{argv[0]};
        for (int i = 2; i < argc; ++i) {
            std::string_view arg = argv[i];
            if (arg == "--solve") {
                solve = true;
            } else if (arg == "--consistency") {
                consistency = true;
            } else if (arg == "--walkthroughs" && i + 1 < argc) {
                solve = true;
                walkthroughs = argv[++i];
            } else {
                rest.push_back(argv[i]);
            }
        }
        if (!app::parseOptions(static_cast<int>(rest.size()), rest.data(), options)) {
            app::printUsage();
            return 2;
        }
        if (consistency) return app::runConsistencyCheck(options);
        return app::runCheck(options, solve, walkthroughs);
    }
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
