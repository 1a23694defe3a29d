/*
 * Starts the room by beginning the fade, clearing the live game flags and playing a sound, so a
 * caller that restores flags must load them after startRoom; a missing fader or flag manager skips
 * only its own step.
 */
#include "game/state/room_start.hpp"

#include "engine/world/engine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {
constexpr float kFadeToRoom = 2;
constexpr int kStartSound = 2;
}  // namespace

void startRoom(engine::Engine& engine) {
    if (auto* fader = FadeManager::Instance(engine)) fader->LoadLevel("room1", kFadeToRoom);
    if (auto* flags = FlagManager::Instance(engine)) flags->ResetFlags();
    playSE(engine, kStartSound);
}

void forecastRoomStart(std::vector<std::string>& paths) {
    paths.push_back("pictures/ui/window.png");
    paths.push_back("pictures/views/view001.png");
}

}  // namespace game
