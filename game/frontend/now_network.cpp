#include "game/frontend/now_network.hpp"

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
constexpr int kOffline = flags::kNetworkUnreachable;
}

void NowNetwork::start() {
    nextTime = static_cast<float>(engine().time());
}

// Online it waits for the flag, which changes on a frame; offline, for its next step.
double NowNetwork::stillFor() const {
    auto* flags = FlagManager::Instance(engine());
    if (!flags || !flags->flags[kOffline]) return kStill;
    return static_cast<double>(nextTime) - engine().time();
}

void NowNetwork::update() {
    auto* flags = FlagManager::Instance(engine());
    if (flags && !flags->flags[kOffline]) {
        // Back online: the light says so at once, whichever step it was on (a light that stays
        // lit would tell an online player they were offline).
        if (auto* light = engine().findObject("on1"))
            if (auto* image = light->getComponent<engine::Image>(); image && image->enabled())
                image->setEnabled(false);
        return;
    }
    if (!(engine().time() > nextTime)) return;
    if (!flags) return;
    // The next step is due one interval after the last one was due, not after now: after a
    // long time online the blinking catches up frame by frame.
    if (auto* light = engine().findObject("on1"))
        if (auto* image = light->getComponent<engine::Image>())
            image->setEnabled(!image->enabled());
    nextTime += interval;
}

void NowNetwork::describe(engine::ClassBuilder<NowNetwork>& c) {
    c.field("nextTime", &NowNetwork::nextTime).field("interval", &NowNetwork::interval);
}

}  // namespace game
