#pragma once
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/backends/headless/runner.hpp"
#include "engine/backends/sdl/sdl_app.hpp"

namespace app {

// The command line of `roomescape`: the window by default, a scripted headless run with
// --headless.
struct Options {
    bool headless = false;
    std::string script;
    engine::RunnerOptions runner;         // headless
    engine::sdl::DesktopOptions desktop;  // window
    std::string language, platform, device;
};

void printUsage(std::FILE* to = stderr);
void printVersion();
// Prints the usage (--help, -h) or the version (--version) on standard output when one of them
// is asked for anywhere on the command line; the caller then ends with status 0.
bool wantsHelpOrVersion(int argc, char** argv);
// False, after saying why on standard error, when the command line is not valid.
bool parseOptions(int argc, char** argv, Options& options);

}  // namespace app
