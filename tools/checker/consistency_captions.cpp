// A caption that speaks of a thing's state says the state in force, in every language.
#include <algorithm>
#include <cctype>
#include <set>

#include "tools/checker/consistency_walk.hpp"

namespace tools::consistency {

void Checker::knowWords(const json& words) {
    if (words.is_object() && words.contains("words") && words["words"].is_object())
        m_words = words["words"];
}

// The caption a cell shows with the flags: the first variant of "captions" that holds,
// else "caption".
std::string Checker::captionWith(const Cell& c, const FlagWords& f) const {
    for (auto& v : arrayOf(*c.data, "captions")) {
        std::string why;
        auto when = conditionOf(member(v, "when"), why);
        if (when && when->holds(f)) return str(v, "caption");
    }
    return str(*c.data, "caption");
}

// A caption that names a thing of "things" and says a state of it ("stands open", "its
// lamp dark") says the state in force, in English and in each language of words.json: the
// thing's "words" give its names and each state's words by language.
void Checker::captionStates(const Cell& c) {
    if (!c.states) return;
    for (auto& [thing, words] : m_thingWords) {
        auto states = m_things.find(thing);
        if (states == m_things.end()) continue;
        std::set<std::string> reported;
        for (auto set : *c.states) {
            const auto& f = m_reached.flagSets[set];
            std::string now = shownState(c, thing);
            for (auto& [state, when] : states->second)
                if (now.empty() && when.holds(f)) now = state;
            if (now.empty()) continue;
            const std::string en = captionWith(c, f);
            if (en.empty()) continue;
            for (const char* lang : {"en", "ja", "ko", "zh"}) {
                std::string text = en;
                if (std::string(lang) != "en") text = str(member(m_words, en.c_str()), lang);
                if (text.empty() || !says(text, member(member(words, "names"), lang), lang))
                    continue;
                bool saysNow = says(text, member(member(words, now.c_str()), lang), lang);
                for (auto& [state, when] : states->second) {
                    if (state == now || saysNow ||
                        !says(text, member(member(words, state.c_str()), lang), lang) ||
                        !reported.insert(std::string(lang) + state).second)
                        continue;
                    add("caption-state", c, thing,
                        std::string(lang) + " caption \"" + text + "\" says " + state +
                            " while it is " + now + "; a reachable state: flags " + flagsText(f));
                }
            }
        }
    }
}

// Whether a text holds one of the words (English without regard to case).
bool Checker::says(const std::string& text, const json& list, const std::string& lang) {
    auto lower = [&](std::string s) {
        if (lang == "en")
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return s;
    };
    const std::string t = lower(text);
    for (auto& w : list.is_array() ? list : json::array())
        if (w.is_string() && t.find(lower(w.get<std::string>())) != std::string::npos) return true;
    return false;
}
}  // namespace tools::consistency
