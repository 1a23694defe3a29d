/*
 * At start, looks for either of two phone names inside the reported device model and turns full
 * screen off on a match; a longer model string containing one matches too.
 */
#include "game/frontend/sys_info.hpp"

#include "engine/world/engine.hpp"

namespace game {

bool leavesFullScreen(std::string_view deviceModel) {
    return deviceModel.find("Google Pixel 3 XL") != std::string_view::npos ||
           deviceModel.find("Sharp AQUOS R2") != std::string_view::npos;
}

void SysInfo::start() {
    if (leavesFullScreen(engine().system().deviceModel)) engine().platform().setFullScreen(false);
}

void SysInfo::describe(engine::ClassBuilder<SysInfo>&) {
    // Nothing for scenes to set or bind.
}

}  // namespace game
