/*
 * Plays sound effects by list index through the one AudioManager that Instance names. Any other
 * copy destroys itself on waking, and the one kept is marked to survive scene changes.
 */
#include "game/audio/audio_manager.hpp"

namespace game {

void AudioManager::awake() {
    if (Instance(engine()) != this) {
        engine().destroy(*this);
        return;
    }
    engine().markSurvive(gameObject());
}

void AudioManager::PlaySE(int soundNumber) {
    if (!se) return;
    // With three clips, 0 to 2 pass, while -1 and 3 return without a sound.
    if (soundNumber < 0 || soundNumber >= static_cast<int>(clip.size())) return;
    auto& trace = engine().trace();
    // Traced before the source is looked up, so the effect is recorded even when no source is set.
    if (trace.enabled()) trace.emit("sound", {{"n", soundNumber}});
    if (auto* source = AudioSource_SE.get()) source->playOneShot(clip[soundNumber]);
}

void playSE(engine::Engine& engine, int soundNumber) {
    if (auto* audio = AudioManager::Instance(engine)) audio->PlaySE(soundNumber);
}

void AudioManager::describe(engine::ClassBuilder<AudioManager>& c) {
    c.field("AudioSource_SE", &AudioManager::AudioSource_SE)
        .field("clip", &AudioManager::clip)
        .field("se", &AudioManager::se)
        .op("PlaySE", &AudioManager::PlaySE);
}

}  // namespace game
