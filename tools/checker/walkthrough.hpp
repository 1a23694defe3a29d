#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Turns the solver's taps in the room into a whole play for the headless runner, as a new
// player makes it: the splash, the consent screen (a country outside the consent region), the
// title's new game, the first visit's story and how-to windows, then the taps, with the dial
// locks turned to their combinations before their answer buttons. Buttons are found by what
// they are bound to, so renamed objects need no change here. Empty when a scene lacks one.
std::vector<std::string> walkthroughScript(const std::filesystem::path& assetsDir,
                                           const std::vector<std::string>& roomTaps,
                                           std::string& error);

}  // namespace tools
