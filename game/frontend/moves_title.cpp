#include "game/frontend/moves_title.hpp"

#include "engine/world/engine.hpp"
#include "game/frontend/hint_steps.hpp"
#include "game/frontend/network_notice.hpp"
#include "game/frontend/pages.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/persistence.hpp"
#include "game/state/room_start.hpp"

namespace game {

void MovesTitle::start() {
    if (auto* notice = NetworkWindow.get()) notice->setActive(false);
}

void MovesTitle::update() {
    followNetwork(engine(), NetworkWindow);
}

bool MovesTitle::changeRunning() {
    // The fader turns a second change away while one runs (the title still brightening); the
    // press must then do nothing at all, or the title would lose its buttons and stay.
    auto* fader = FadeManager::Instance(engine());
    return fader && fader->fading();
}

void MovesTitle::NewScene() {
    if (changeRunning()) return;
    startRoom(engine());
    forgetHintSteps(engine());
    // Gone from here on: a second press starts no second change, and the network check stops.
    engine().destroy(*this);
}

void MovesTitle::LoadScene() {
    if (changeRunning()) return;
    startRoom(engine());
    Load();
    engine().destroy(*this);
}

void MovesTitle::Load() {
    loadGameFlags(engine());
}

void MovesTitle::forecastPictures(std::vector<std::string>& paths) const {
    forecastRoomStart(paths);
}

void MovesTitle::PrivacyPolicyPUSH() {
    openPrivacyPolicy(engine());
}

void MovesTitle::describe(engine::ClassBuilder<MovesTitle>& c) {
    c.field("NetworkWindow", &MovesTitle::NetworkWindow)
        .op("NewScene", &MovesTitle::NewScene)
        .changesScene()
        .op("LoadScene", &MovesTitle::LoadScene)
        .changesScene()
        .op("Load", &MovesTitle::Load)
        .op("PrivacyPolicyPUSH", &MovesTitle::PrivacyPolicyPUSH);
}

}  // namespace game
