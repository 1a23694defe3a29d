#pragma once
#include <string>

#include "app/options.hpp"

namespace app {

// The two ways the game runs; each returns the process's exit status.
int runHeadless(Options& options);
int runDesktop(Options& options);
// `roomescape check [--solve] [--walkthroughs DIR]`: the data checks, then (with --solve) the
// search for both endings, writing a play script to each into DIR when asked.
int runCheck(Options& options, bool solve, const std::string& walkthroughs);
// What every reachable state of the room shows, against the room map (rooms/ of the assets).
int runConsistencyCheck(Options& options);

}  // namespace app
