/*
 * Plays or stops a scene's music and keeps the music-off flag, the audio source and the two switch
 * buttons in step. At scene start the stored flag decides between BgmPlay and BgmStop, and both
 * write the flag back. The slider changes only the source's volume, and the window calls only
 * slide the panel.
 */
#include "game/audio/bgm_manager.hpp"

#include "engine/world/engine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
constexpr int kMusicOffFlag = flags::kMusicOff;
constexpr int kWindowSound = 8;
constexpr engine::Vec3 kWindowOpen{0, 0, 0};
// Closed means 4500 units along negative x from the open place; the window is moved, not
// deactivated.
constexpr engine::Vec3 kWindowClosed{-4500, 0, 0};
constexpr float kWindowSlideSeconds = 0.8f;

// With no FlagManager the choice is not stored, though the callers still switch the music and the
// buttons.
void setMusicOff(engine::Engine& engine, bool off) {
    if (auto* store = FlagManager::Instance(engine)) store->flags[kMusicOffFlag] = off;
}
}  // namespace

void BgmManager::start() {
    // The slider shows the volume the scene's music starts at; a volume chosen in an earlier
    // scene is not carried over.
    auto* music = AudioSource_BGM.get();
    if (auto* slider = slider3.get(); slider && music) slider->setValue(music->volume());
    auto* store = FlagManager::Instance(engine());
    if (!store) return;
    // The switch goes through the registered instance, which need not be this component. Without a
    // flag store or an instance, the music is left as the scene set it.
    auto* registered = Instance(engine());
    if (!registered) return;
    if (store->flags[kMusicOffFlag])
        registered->BgmStop();
    else
        registered->BgmPlay();
}

void BgmManager::BgmPlay() {
    if (auto* music = AudioSource_BGM.get()) music->play();
    setMusicOff(engine(), false);
    showSwitch(false);
}

void BgmManager::BgmStop() {
    if (auto* music = AudioSource_BGM.get()) music->stop();
    setMusicOff(engine(), true);
    showSwitch(true);
}

// Takes the off state, not the on state: showSwitch(true) selects MusicOffButton and deselects
// MusicOnButton. Either button may be absent.
void BgmManager::showSwitch(bool off) {
    if (auto* on = MusicOnButton.get()) on->selected = !off;
    if (auto* offButton = MusicOffButton.get()) offButton->selected = off;
}

void BgmManager::SetVolume(float vol) {
    if (auto* music = AudioSource_BGM.get()) music->setVolume(vol);
}

// Carries the slider's value to the source, the opposite direction to start.
void BgmManager::click_slider() {
    if (auto* slider = slider3.get()) SetVolume(slider->value());
}

void BgmManager::OpenBgmWindow() {
    playSE(engine(), kWindowSound);
    if (auto* window = BgmWindow.get())
        engine().tweens().moveLocal(*window, kWindowOpen, kWindowSlideSeconds);
}

void BgmManager::CloseBgmWindow() {
    playSE(engine(), kWindowSound);
    if (auto* window = BgmWindow.get())
        engine().tweens().moveLocal(*window, kWindowClosed, kWindowSlideSeconds);
}

void BgmManager::describe(engine::ClassBuilder<BgmManager>& c) {
    c.field("BgmWindow", &BgmManager::BgmWindow)
        .field("AudioSource_BGM", &BgmManager::AudioSource_BGM)
        .field("slider3", &BgmManager::slider3)
        .field("MusicOnButton", &BgmManager::MusicOnButton)
        .field("MusicOffButton", &BgmManager::MusicOffButton)
        .op("BgmPlay", &BgmManager::BgmPlay)
        .op("BgmStop", &BgmManager::BgmStop)
        .op("SetVolume", &BgmManager::SetVolume)
        .op("click_slider", &BgmManager::click_slider)
        .op("OpenBgmWindow", &BgmManager::OpenBgmWindow)
        .op("CloseBgmWindow", &BgmManager::CloseBgmWindow);
}

}  // namespace game
