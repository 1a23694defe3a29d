/*
 * Answers one tap in two ways, chosen by two flags. Anime1 either starts the event, which shows
 * view 25 at once and leaves mo1, mo2 and mo3 to hide the boxes and show view 19 later, or hands
 * over to GameOver, which saves, plays two sounds and shows a picture.
 */
#include "game/rooms/xob_amime1.hpp"

#include "engine/world/engine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/rooms/views.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"

namespace game {

namespace {
constexpr int kItem4UsedFlag = 107;
constexpr int kEventRanFlag = 108;
}  // namespace

void XobAmime1::Anime1() {
    auto* store = FlagManager::Instance(engine());
    if (!store) return;
    auto& flags = store->flags;
    // The event needs flag 107 set and 108 still clear; a tap too early or a repeated one ends the
    // game.
    if (!flags[kItem4UsedFlag] || flags[kEventRanFlag]) {
        GameOver();
        return;
    }
    // Set before the steps are queued, so a further tap during the five seconds can't queue them
    // twice.
    flags[kEventRanFlag] = true;
    playSE(engine(), 7);
    playSE(engine(), 13);
    STAGE025();
    // All three delays count from this tap.
    engine().invoke(*this, "mo1", 2.0);
    engine().invoke(*this, "mo2", 4.0);
    engine().invoke(*this, "mo3", 5.0);
}

void XobAmime1::mo1() {
    if (auto* box = Box1.get()) box->setActive(false);
}

void XobAmime1::mo2() {
    if (auto* box = Box2.get()) box->setActive(false);
}

void XobAmime1::mo3() {
    STAGE019();
}

void XobAmime1::STAGE025() {
    showRoomView(PanelRooms, 25);
}

void XobAmime1::STAGE019() {
    showRoomView(PanelRooms, 19);
}

void XobAmime1::GameOver() {
    // Saved as the flags stand at the tap, so a continue resumes from here.
    Save();
    playSE(engine(), 11);
    playSE(engine(), 12);
    if (auto* picture = GAMEOVER1.get()) picture->setActive(true);
}

void XobAmime1::Save() {
    saveGameFlagsThen(engine(), {});
}

void XobAmime1::describe(engine::ClassBuilder<XobAmime1>& c) {
    c.field("PanelRooms", &XobAmime1::PanelRooms)
        .field("Box1", &XobAmime1::Box1)
        .field("Box2", &XobAmime1::Box2)
        .field("GAMEOVER1", &XobAmime1::GAMEOVER1)
        .op("Anime1", &XobAmime1::Anime1)
        .op("mo1", &XobAmime1::mo1)
        .op("mo2", &XobAmime1::mo2)
        .op("mo3", &XobAmime1::mo3)
        .op("STAGE025", &XobAmime1::STAGE025)
        .op("STAGE019", &XobAmime1::STAGE019)
        .op("GameOver", &XobAmime1::GameOver)
        .op("Save", &XobAmime1::Save);
}

}  // namespace game
