#include "game/frontend/splash_move.hpp"

#include "engine/world/engine.hpp"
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
    // Where the splash leads is known now: named at once, so that what comes next is read (and,
    // in the browser, fetched) while the splash shows, and a player who has answered never
    // waits for the consent screen's files.
    engine().expectScene(nextScene());
    engine().invoke(*this, "Go1", kSplashSeconds);
}

const char* splashMove::nextScene() {
    auto* consent = GdManager::Instance(engine());
    return consent && consent->flags[kAnswered] ? "title" : "gdpr";
}

void splashMove::Go1() {
    if (auto* fader = FadeManager::Instance(engine())) fader->LoadLevel(nextScene(), 0);
}

void splashMove::describe(engine::ClassBuilder<splashMove>& c) {
    // Called by name two seconds after the scene starts.
    c.op("Go1", &splashMove::Go1);
}

}  // namespace game
