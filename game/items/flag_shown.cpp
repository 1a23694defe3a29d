/*
 * Shows and hides scene objects by game flags. On awake the conditions text is split and parsed
 * into one FlagCondition for each object, matched by position; each update then tests them against
 * the flag store and switches the objects that differ. The condition parser also serves other
 * components through parseFlagCondition.
 */
#include "game/items/flag_shown.hpp"

#include <charconv>
#include <string>

#include "engine/world/engine.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {

// Returns at least one piece and keeps the empty ones, so positions stay true: "115;;40" at ";"
// gives "115", "" and "40".
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(at, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

}  // namespace

// Alternatives are split at "|", and each is a list of tests split at spaces. "~115 !12|40" gives
// negated, then {115 set, 12 clear} and {40 set}. On failure `out` may already hold the
// alternatives read before the bad one.
bool FlagCondition::parse(std::string_view text, FlagCondition& out) {
    out = {};
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '~') {
        out.negated = true;
        text.remove_prefix(1);
    }
    // Blank text is valid and has no alternatives. It has to return before the split, because an
    // empty alternative, as in "115|", is refused below.
    if (text.find_first_not_of(' ') == std::string_view::npos) return true;
    for (std::string_view alternative : split(text, '|')) {
        std::vector<Test> all;
        for (std::string_view word : split(alternative, ' ')) {
            if (word.empty()) continue;
            bool set = word.front() != '-' && word.front() != '!';
            if (!set) word.remove_prefix(1);
            int flag = -1;
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), flag);
            // The whole word must be a number: "12a" stops early, a lone "!" has no digits, and
            // "!-5" reads as -5; all are refused, as is 256.
            if (ec != std::errc() || end != word.data() + word.size() || flag < 0 || flag > 255)
                return false;
            all.push_back({flag, set});
        }
        if (all.empty()) return false;
        out.alternatives.push_back(std::move(all));
    }
    return true;
}

bool parseFlagCondition(std::string_view text, FlagCondition& out, std::string& why) {
    if (FlagCondition::parse(text, out)) return true;
    why = "\"" + std::string(text) +
          "\" is not a condition: flags from 0 to 255 (\"!\" before one that must be clear), "
          "separated by spaces, alternatives by \"|\"";
    return false;
}

void FlagShown::awake() {
    m_parsed.clear();
    auto texts = split(conditions, ';');
    for (std::size_t i = 0; i < objects.size(); ++i) {
        FlagCondition c;
        std::string why = "no condition for it";
        if (i >= texts.size() || !parseFlagCondition(texts[i], c, why)) {
            // A condition the map got wrong shows its object always rather than never.
            engine().log().error("scenes/" + engine().sceneName() + ".json: object \"" +
                                 gameObject().name() + "\": FlagShown.conditions: entry " +
                                 std::to_string(i + 1) + ": " + why);
            // Drops what a failed parse left behind: "115|x" would otherwise keep its first
            // alternative.
            c = {};
        }
        // Failed entries are pushed too, which keeps each condition at the index of its object.
        // Conditions beyond the last object are ignored.
        m_parsed.push_back(std::move(c));
    }
}

void FlagShown::update() {
    auto* store = FlagManager::Instance(engine());
    // Without a flag store the objects keep the state they have.
    if (!store) return;
    for (std::size_t i = 0; i < objects.size() && i < m_parsed.size(); ++i)
        if (auto* object = objects[i].get()) {
            bool shown = m_parsed[i].holds(store->flags);
            if (object->activeSelf() != shown) object->setActive(shown);
        }
}

void FlagShown::describe(engine::ClassBuilder<FlagShown>& c) {
    c.field("objects", &FlagShown::objects).field("conditions", &FlagShown::conditions);
}

}  // namespace game
