#pragma once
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

void printUsage();
// False, after saying why on standard error, when the command line is not valid.
bool parseOptions(int argc, char** argv, Options& options);

}  // namespace app
