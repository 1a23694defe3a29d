#pragma once
#include "app/options.hpp"

namespace app {

// The two ways the game runs; each returns the process's exit status.
int runHeadless(Options& options);
int runDesktop(Options& options);

}  // namespace app
