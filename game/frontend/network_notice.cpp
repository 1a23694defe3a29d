/*
 * Turns the engine's network state into a notice and a game flag; both are rewritten on every
 * call, online or offline, so neither needs resetting elsewhere.
 */
#include "game/frontend/network_notice.hpp"

#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
constexpr int kNetworkFlag = flags::kNetworkUnreachable;
}

void followNetwork(engine::Engine& engine, const engine::Ref<engine::GameObject>& notice) {
    bool offline = !engine.system().networkReachable;
    if (auto* window = notice.get()) window->setActive(offline);
    if (auto* flags = FlagManager::Instance(engine)) flags->flags[kNetworkFlag] = offline;
}

}  // namespace game
