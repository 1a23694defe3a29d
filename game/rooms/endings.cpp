#include "engine/world/engine.hpp"
#include "game/ads/banner_placements.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/rooms/moves.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {
constexpr int kItem3Taken = 81;
constexpr float kFadeToEnding = 2;

// While the room scene still brightens, the fader turns a new change away; an exit taken then
// must do nothing, or the rooms would lose their controller and the player be stuck in them.
bool changeRunning(engine::Engine& engine) {
    auto* fader = FadeManager::Instance(engine);
    return fader && fader->fading();
}

// Leaving the rooms: the banners make way, the exit sounds, the fade starts, and the room
// controller goes, so that no spot tapped during the fade does anything.
void leaveRooms(Moves& moves, int sound, const char* ending) {
    auto& engine = moves.engine();
    hideBothBanners(engine);
    playSE(engine, sound);
    if (auto* fader = FadeManager::Instance(engine)) fader->LoadLevel(ending, kFadeToEnding);
    engine.destroy(moves);
}

void GameEnding1(Moves& moves) {
    if (changeRunning(moves.engine())) return;
    auto* flags = FlagManager::Instance(moves.engine());
    bool item3Taken = flags && flags->flags[kItem3Taken];
    leaveRooms(moves, 24, item3Taken ? "ending2" : "ending1");
}

void GameEnding2(Moves& moves) {
    if (changeRunning(moves.engine())) return;
    leaveRooms(moves, 21, "ending2");
}
}  // namespace

void describeEndings(engine::ClassBuilder<Moves>& c) {
    c.op("GameEnding1", std::function<void(Moves&)>(GameEnding1))
        .changesScene()
        .op("GameEnding2", std::function<void(Moves&)>(GameEnding2))
        .changesScene();
}

}  // namespace game
