/*
 * Chooses at most one kept save to offer when the component starts, then carries out the player's
 * answer. The choice lives in m_offer, which Accept and Decline both read and set back to None, so
 * pressing again after either has no further effect. Accept starts the room first and loads the
 * kept flags into it afterwards.
 */
#include "game/state/save_offer.hpp"

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/persistence.hpp"
#include "game/state/room_start.hpp"

namespace game {

void SaveOffer::start() {
    if (auto* window = Window.get()) window->setActive(false);
    auto& e = engine();
    // A resume snapshot takes precedence: while one waits, a damaged save is neither logged nor
    // offered here.
    if (hasResumeSnapshot(e)) {
        m_offer = Offer::Resume;
    } else if (checkSavedGame(e) == SavedGame::Damaged && hasPreviousSave(e)) {
        e.log().error("the saved game does not match its checksum; the save before it is offered");
        m_offer = Offer::Previous;
    }
    // The window was hidden above and stays so when there is nothing to offer.
    if (m_offer == Offer::None) return;
    const std::string& language = e.system().language;
    const std::string& text = m_offer == Offer::Resume
                                  ? engine::inLanguage(language, ResumeText, ResumeJapaneseText,
                                                       ResumeKoreanText, ResumeChineseText)
                                  : engine::inLanguage(language, DamagedText, DamagedJapaneseText,
                                                       DamagedKoreanText, DamagedChineseText);
    if (auto* message = Message.get())
        if (auto* t = message->getComponent<engine::Text>()) t->text = text;
    if (auto* window = Window.get()) window->setActive(true);
}

void SaveOffer::Accept() {
    auto& e = engine();
    auto* fader = FadeManager::Instance(e);
    // A press during a running fade is ignored with the offer left open, so the player can press
    // again once it ends.
    if (m_offer == Offer::None || !fader || fader->fading()) return;
    // Must precede the loads below, because it clears every game flag.
    startRoom(e);
    if (m_offer == Offer::Resume)
        loadResumeSnapshot(e);
    else
        loadPreviousSave(e);
    // Must follow loadResumeSnapshot, which finds nothing once the marker is cleared.
    dropResumeSnapshot(e);
    if (auto* window = Window.get()) window->setActive(false);
    m_offer = Offer::None;
}

void SaveOffer::Decline() {
    // Declining the previous save writes nothing, so a later start can offer it again while the
    // save is still damaged.
    if (m_offer == Offer::Resume) dropResumeSnapshot(engine());
    m_offer = Offer::None;
    if (auto* window = Window.get()) window->setActive(false);
}

void SaveOffer::describe(engine::ClassBuilder<SaveOffer>& c) {
    c.field("Window", &SaveOffer::Window)
        .field("Message", &SaveOffer::Message)
        .field("ResumeText", &SaveOffer::ResumeText)
        .field("ResumeJapaneseText", &SaveOffer::ResumeJapaneseText)
        .field("ResumeKoreanText", &SaveOffer::ResumeKoreanText)
        .field("ResumeChineseText", &SaveOffer::ResumeChineseText)
        .field("DamagedText", &SaveOffer::DamagedText)
        .field("DamagedJapaneseText", &SaveOffer::DamagedJapaneseText)
        .field("DamagedKoreanText", &SaveOffer::DamagedKoreanText)
        .field("DamagedChineseText", &SaveOffer::DamagedChineseText)
        .op("Accept", &SaveOffer::Accept)
        .changesScene()
        .op("Decline", &SaveOffer::Decline);
}

}  // namespace game
