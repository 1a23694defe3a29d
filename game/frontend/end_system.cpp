#include "game/frontend/end_system.hpp"

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
using flags::kMusicOff;
}

void EndSystem::start() {
    auto* source = gameObject().getComponent<engine::AudioSource>();
    if (!source) return;
    auto* flags = FlagManager::Instance(engine());
    if (flags && flags->flags[kMusicOff])
        source->stop();
    else
        source->play();
}

void EndSystem::describe(engine::ClassBuilder<EndSystem>&) {
    // Nothing for scenes to set or bind: it works on its own object.
}

}  // namespace game
