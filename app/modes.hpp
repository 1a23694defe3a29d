#pragma once
#include "app/options.hpp"

namespace app {

// The two ways the game runs; each returns the process's exit status.
int runHeadless(Options& options);
int runDesktop(Options& options);
// `roomescape check [--solve]`: the data checks, then (with --solve) the search for both endings.
int runCheck(Options& options, bool solve);

}  // namespace app
