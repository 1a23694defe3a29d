/*
 * Answers taps on spots that have nothing to do. At start a TapAnswer turns its idleWhen text into
 * flag conditions; Say tests them against the current flags and hands the words for the system
 * language to its CaptionStrip. The strip then checks the clock and the spot's place on each
 * update, and hides itself when the time is up or the spot has moved.
 */
#include "game/frontend/tap_answers.hpp"

#include <string_view>

#include "engine/world/engine.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

void CaptionStrip::start() {
    if (auto* b = band.get()) b->setActive(false);
}

void CaptionStrip::say(const std::string& text, engine::GameObject* from) {
    if (auto* l = label.get()) l->text = text;
    if (auto* b = band.get()) b->setActive(true);
    // A message said at 10 s with the default 2.5 stands until 12.5; a newer one overwrites this
    // deadline.
    m_until = engine().time() + seconds;
    // Without a spot the old reference is emptied, so the new message is not tied to the place of
    // the previous speaker.
    m_from = from ? from->ref() : engine::Ref<engine::GameObject>();
    if (from) m_fromRect = engine().canvasRect(*from);
}

void CaptionStrip::hide() {
    // A negative deadline means that no message stands; update and stillFor both test for it.
    m_until = -1;
    m_from = {};
    if (auto* b = band.get()) b->setActive(false);
}

const std::string& CaptionStrip::shown() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    auto* b = band.get();
    auto* l = label.get();
    return b && l && b->activeSelf() ? l->text.get() : none;
}

void CaptionStrip::update() {
    if (m_until < 0) return;
    if (engine().time() >= m_until) {
        hide();
        return;
    }
    // Words about a spot the player has left would speak of another view.
    if (m_from) {
        auto* from = m_from.get();
        if (!from || !from->activeInHierarchy()) {
            hide();
            return;
        }
        // Only x and y are compared: a change of size alone does not end the message.
        const engine::RectF now = engine().canvasRect(*from);
        if (now.x != m_fromRect.x || now.y != m_fromRect.y) hide();
    }
}

double CaptionStrip::stillFor() const {
    // Clamped at zero for a deadline that has passed before update could hide the band.
    return m_until < 0 ? kStill : std::max(0.0, m_until - engine().time());
}

void TapAnswer::start() {
    const std::string where = "scenes/" + engine().sceneName() + ".json: object \"" +
                              gameObject().name() + "\": TapAnswer.";
    if (en.empty()) engine().log().error(where + "en: the answer needs its English words");
    m_idle.clear();
    m_always = idleWhen.empty();  // a remark: the spot never acts
    if (m_always) return;
    std::string_view all = idleWhen;
    for (int k = 1;; ++k) {
        std::size_t semi = all.find(';');
        FlagCondition c;
        std::string why;
        // A blank piece is refused here although the parser accepts it, so "115;" logs an error
        // for condition 2. Refused conditions are left out; if none remains, the spot stays
        // silent, since m_always is already false.
        if (!parseFlagCondition(all.substr(0, semi), c, why) || c.empty())
            engine().log().error(where + "idleWhen: condition " + std::to_string(k) + ": " +
                                 (why.empty() ? "names no flag" : why));
        else
            m_idle.push_back(std::move(c));
        if (semi == std::string_view::npos) break;
        all.remove_prefix(semi + 1);
    }
}

void TapAnswer::Say() {
    auto* store = FlagManager::Instance(engine());
    auto* to = strip.get();
    if (!store || !to) return;
    bool idle = m_always;
    for (auto& c : m_idle)
        idle = idle || c.holds(store->flags);
    if (!idle) return;
    to->say(engine::inLanguage(engine().system().language, en, ja, ko, zh), &gameObject());
}

void CaptionStrip::describe(engine::ClassBuilder<CaptionStrip>& c) {
    c.field("band", &CaptionStrip::band)
        .field("label", &CaptionStrip::label)
        .field("seconds", &CaptionStrip::seconds);
}

void TapAnswer::describe(engine::ClassBuilder<TapAnswer>& c) {
    c.field("idleWhen", &TapAnswer::idleWhen)
        .field("en", &TapAnswer::en)
        .field("ja", &TapAnswer::ja)
        .field("ko", &TapAnswer::ko)
        .field("zh", &TapAnswer::zh)
        .field("strip", &TapAnswer::strip)
        .op("Say", &TapAnswer::Say);
}

}  // namespace game
