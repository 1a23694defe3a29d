#include "game/frontend/splash_move.hpp"

#include "engine/engine.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
constexpr double kSplashSeconds = 2;
using consent::kAnswered;
}  // namespace

void splashMove::start() {
    // The only load of the consent flags: every later reader sees these, as changed since.
    loadConsentFlags(engine());
    engine().invoke(*this, "Go1", kSplashSeconds);
}

void splashMove::Go1() {
    auto* consent = GdManager::Instance(engine());
    bool answered = consent && consent->flags[kAnswered];
    if (auto* fader = FadeManager::Instance(engine()))
        fader->LoadLevel(answered ? "title" : "gdpr", 0);
}

void splashMove::describe(engine::ClassBuilder<splashMove>& c) {
    // Called by name two seconds after the scene starts.
    c.op("Go1", &splashMove::Go1);
}

}  // namespace game
