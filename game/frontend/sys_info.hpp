#pragma once
#include <string_view>

#include "engine/world/registry.hpp"

namespace game {

// Leaves full-screen mode on the two phone models whose screens cut into it.
class SysInfo final : public engine::Component {
  public:
    static constexpr const char* kClassName = "SysInfo";
    static void describe(engine::ClassBuilder<SysInfo>& c);

    void start() override;
};

// Case-sensitive: the model names as the devices report them.
bool leavesFullScreen(std::string_view deviceModel);

}  // namespace game
