#include "game/frontend/network_notice.hpp"

#include "game/state/flag_manager.hpp"

namespace game {

namespace {
constexpr int kNetworkFlag = 0;
}

void followNetwork(engine::Engine& engine, const engine::Ref<engine::GameObject>& notice) {
    bool offline = !engine.system().networkReachable;
    if (auto* window = notice.get()) window->setActive(offline);
    if (auto* flags = FlagManager::Instance(engine)) flags->flags[kNetworkFlag] = offline;
}

}  // namespace game
