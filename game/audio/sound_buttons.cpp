/*
 * Lets buttons and animations trigger sounds. SEmizu drives its own audio source directly, while
 * the other two hand their effect number to the shared AudioManager.
 */
#include "game/audio/sound_buttons.hpp"

#include "game/audio/audio_manager.hpp"

namespace game {

void SEmizu::BgmPlay() {
    if (auto* source = Taki_BGM.get()) source->play();
}

void SEmizu::BgmStop() {
    if (auto* source = Taki_BGM.get()) source->stop();
}

void Se_go::Sego() {
    // The number is not checked here; PlaySE ignores one outside its clip list.
    playSE(engine(), noSE);
}

void Se_go2::Sego2() {
    playSE(engine(), noSE);
}

void SEmizu::describe(engine::ClassBuilder<SEmizu>& c) {
    c.field("Taki_BGM", &SEmizu::Taki_BGM)
        .op("BgmPlay", &SEmizu::BgmPlay)
        .op("BgmStop", &SEmizu::BgmStop);
}

void Se_go::describe(engine::ClassBuilder<Se_go>& c) {
    c.field("noSE", &Se_go::noSE).op("Sego", &Se_go::Sego);
}

void Se_go2::describe(engine::ClassBuilder<Se_go2>& c) {
    c.field("noSE", &Se_go2::noSE).op("Sego2", &Se_go2::Sego2);
}

}  // namespace game
