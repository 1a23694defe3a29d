#include "game/frontend/moves_title.hpp"

#include "engine/engine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/frontend/hint_steps.hpp"
#include "game/frontend/network_notice.hpp"
#include "game/frontend/pages.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"

namespace game {

namespace {
constexpr float kFadeToRoom = 2;
constexpr int kStartSound = 2;
}  // namespace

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

void MovesTitle::startRoomScene() {
    if (auto* fader = FadeManager::Instance(engine())) fader->LoadLevel("room1", kFadeToRoom);
    if (auto* flags = FlagManager::Instance(engine())) flags->ResetFlags();
    playSE(engine(), kStartSound);
}

void MovesTitle::NewScene() {
    if (changeRunning()) return;
    startRoomScene();
    forgetHintSteps(engine());
    // Gone from here on: a second press starts no second change, and the network check stops.
    engine().destroy(*this);
}

void MovesTitle::LoadScene() {
    if (changeRunning()) return;
    startRoomScene();
    Load();
    engine().destroy(*this);
}

void MovesTitle::Load() {
    loadGameFlags(engine());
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
