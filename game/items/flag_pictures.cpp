/*
 * Shows and hides pictures according to game flags. `start` cuts `conditions` at each ";" and
 * parses one entry for each picture; `follow` then tests these against the flag store, at once and
 * again on every `update`. `pictures` and `m_conditions` are matched by index and must stay
 * equally long.
 */
#include "game/items/flag_pictures.hpp"

#include <charconv>

#include "engine/engine.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

bool FlagCondition::holds(const FlagManager& flags) const {
    for (auto [n, want] : tests)
        if (flags.flags[n] != want) return false;
    return true;
}

// "115 !82" becomes {115, true} and {82, false}. On failure `out` keeps the tests read before the
// bad word.
bool parseFlagCondition(std::string_view text, FlagCondition& out, std::string& why) {
    out.tests.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        bool want = true;
        if (word.front() == '!') {
            want = false;
            word.remove_prefix(1);
        }
        int n = -1;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
        // The number must fill the whole word, so "12a" fails, and so does a lone "!", which
        // leaves nothing to read.
        if (word.empty() || ec != std::errc() || p != word.data() + word.size() || n < 0 ||
            n > 255) {
            why = "\"" + std::string(text.substr(at, end - at)) +
                  "\" is not a flag from 0 to 255 (\"!\" before it for one that must be false)";
            return false;
        }
        out.tests.push_back({n, want});
        at = end;
    }
    return true;
}

void FlagPictures::start() {
    // Validated once, named as the scene file names it.
    std::vector<std::string_view> parts;
    std::string_view all = conditions;
    // Goes on while pictures lack an entry, so "5;" gives one entry for one picture but two for
    // two, the second empty and thus always true.
    while (!all.empty() || parts.size() < pictures.size()) {
        std::size_t semi = all.find(';');
        parts.push_back(all.substr(0, semi));
        if (semi == std::string_view::npos) break;
        all.remove_prefix(semi + 1);
    }
    const std::string where = "scenes/" + engine().sceneName() + ".json: object \"" +
                              gameObject().name() + "\": FlagPictures.conditions: ";
    if (parts.size() != pictures.size()) {
        engine().log().error(where + std::to_string(parts.size()) + " conditions for " +
                             std::to_string(pictures.size()) + " pictures");
        // Missing entries become empty conditions, which always hold; surplus ones are dropped.
        parts.resize(pictures.size());
    }
    m_conditions.assign(pictures.size(), {});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string why;
        if (!parseFlagCondition(parts[i], m_conditions[i], why))
            engine().log().error(where + "entry " + std::to_string(i + 1) + ": " + why);
    }
    m_read = true;
    follow();
}

void FlagPictures::update() {
    follow();
}

void FlagPictures::follow() {
    auto* store = FlagManager::Instance(engine());
    // Until `start` has filled `m_conditions`, indexing it would run past its end.
    if (!store || !m_read) return;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (auto* picture = pictures[i].get()) picture->setActive(m_conditions[i].holds(*store));
}

void FlagPictures::describe(engine::ClassBuilder<FlagPictures>& c) {
    c.field("pictures", &FlagPictures::pictures).field("conditions", &FlagPictures::conditions);
}

}  // namespace game
