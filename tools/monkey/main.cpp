// re_monkey: random play of the whole game with its invariants checked every frame.
//   re_monkey [--taps N] [--seed S] [--assets DIR] [--store FILE]
// Exits 0 when nothing broke, 1 with the broken invariant, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/monkey/monkey.hpp"

int main(int argc, char** argv) {
    tools::MonkeyOptions options;
    options.assetsDir = RE_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--taps" && hasValue) {
            options.taps = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--seed" && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--assets" && hasValue) {
            options.assetsDir = argv[++i];
        } else if (a == "--store" && hasValue) {
            options.store = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: re_monkey [--taps N] [--seed S] [--assets DIR] [--store FILE]\n");
            return 2;
        }
    }
    const auto report = tools::runMonkey(options);
    std::printf(
        "monkey: seed %llu: %llu taps, %llu frames, %llu trips to the background, %llu back "
        "keys, %llu scene changes: %s\n",
        static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(report.taps),
        static_cast<unsigned long long>(report.frames),
        static_cast<unsigned long long>(report.pauses),
        static_cast<unsigned long long>(report.backKeys),
        static_cast<unsigned long long>(report.sceneChanges),
        report.ok() ? "every invariant held" : report.failure.c_str());
    return report.ok() ? 0 : 1;
}
