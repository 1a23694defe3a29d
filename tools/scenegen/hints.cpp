// The hint window's stages (hints.json): the stage the player is in follows the flags, each
// with its hints from a nudge to the full answer, in the room's four languages.
#include <cctype>

#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

namespace {

// "115" or "!82", a flag from 0 to 255.
bool isFlag(const std::string& s) {
    // "!82" is tested as "82", and a lone "!" leaves nothing and is refused on the next line.
    std::string n = !s.empty() && s[0] == '!' ? s.substr(1) : s;
    // The three-character limit also keeps std::stoi below from overflowing on a long run of
    // digits.
    if (n.empty() || n.size() > 3) return false;
    for (char c : n)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return std::stoi(n) <= 255;
}

// A condition as the game reads it ("115 !82"): flags separated by spaces, or a list of them,
// all of which.
bool conditionText(const json& v, std::string& out) {
    // Both forms end as one space-separated string: "115 !82" and ["115", "!82"] each give "115
    // !82". A single value is wrapped in a list so that one loop serves both, and an empty list or
    // empty text leaves `out` empty, which counts as failure.
    out.clear();
    for (auto& f : v.is_array() ? v : json::array({v})) {
        if (!f.is_string()) return false;
        std::string s = f.get<std::string>();
        // For "115 !82" the words are cut at 0 to 3 and 4 to 7, then `at` becomes 8 and the loop
        // ends. Doubled spaces give an empty word, which is skipped.
        for (std::size_t at = 0; at < s.size();) {
            std::size_t end = s.find(' ', at);
            if (end == std::string::npos) end = s.size();
            if (end > at && !isFlag(s.substr(at, end - at))) return false;
            at = end + 1;
        }
        out += (out.empty() ? "" : " ") + s;
    }
    return !out.empty();
}

// Each language that is absent, empty or not a text adds its own error, such as "hints.json:
// ui.more.ko: missing", so a null `v` gives four. The component comes back in any case, holding
// the languages that were found.
json words(const json& v, const std::string& where, std::vector<std::string>& errors) {
    json c{{"type", "HintWords"}};
    for (const char* lang : {"en", "ja", "ko", "zh"}) {
        auto t = v.is_object() ? v.find(lang) : v.end();
        if (!v.is_object() || t == v.end() || !t->is_string() || t->get<std::string>().empty())
            errors.push_back(where + "." + lang + ": missing");
        else
            c[lang] = *t;
    }
    return c;
}

}  // namespace

// Only a missing or empty map.hints stops the work and returns false. Later problems go to
// `errors` while the building continues, so one run reports them all, and the result is still
// true.
bool addHintSteps(json& window, json& objects, const RoomMap& map,
                  std::vector<std::string>& errors) {
    if (!map.hints.is_object() || map.hints.empty()) {
        errors.push_back("hints.json: missing; the hint window shows its stages");
        return false;
    }
    // The holder has no size and no picture; it groups the word and stage objects that the
    // HintSteps component refers to by name.
    json holder = object("HintStages", 0, 0, 0, 0);
    const json ui = map.hints.contains("ui") ? map.hints["ui"] : json();
    // These object names must stay equal to moreWords, answerWords and stepWords in the component
    // at the end.
    for (auto [key, name] : {std::pair{"more", "HintMoreWords"},
                             {"answer", "HintAnswerWords"},
                             {"step", "HintStepWords"}}) {
        json o{{"name", name}};
        addComponent(o, words(ui.is_object() && ui.contains(key) ? ui[key] : json(),
                              std::string("hints.json: ui.") + key, errors));
        addChild(holder, std::move(o));
    }
    const json stages = map.hints.contains("stages") ? map.hints["stages"] : json();
    if (!stages.is_array() || stages.empty())
        errors.push_back("hints.json: needs \"stages\": [...], at least one");
    json names = json::array();
    // The is_array test is needed in the condition because size() of a JSON number or text is 1,
    // and indexing such a value would throw.
    for (std::size_t i = 0; stages.is_array() && i < stages.size(); ++i) {
        const json& s = stages[i];
        std::string id = s.is_object() ? s.value("id", "") : "";
        std::string where = "hints.json: stages[" + std::to_string(i) + "]";
        // The id joins `where` only after this check, so the later messages for the stage read
        // like: hints.json: stages[0] ("door").when.
        if (id.empty()) errors.push_back(where + ".id: each stage needs a name");
        where += " (\"" + id + "\")";
        // Numbers are padded to two digits: i = 0 gives HintStage01 and i = 9 gives HintStage10.
        std::string name = (i < 9 ? "HintStage0" : "HintStage") + std::to_string(i + 1);
        // A condition that is left out stays an empty string in the component; only one that is
        // present but malformed is an error.
        std::string when, done;
        if (s.contains("when") && !conditionText(s["when"], when))
            errors.push_back(where + ".when: flags such as \"115 !82\", or a list of them");
        if (s.contains("done") && !conditionText(s["done"], done))
            errors.push_back(where + ".done: flags such as \"115 !82\", or a list of them");
        if (!s.contains("done") && i + 1 != stages.size())
            errors.push_back(where + ".done: only the last stage may have no end");
        json stage{{"name", name}};
        json steps = json::array();
        const json list = s.contains("steps") ? s["steps"] : json();
        if (!list.is_array() || list.empty() || list.size() > 3)
            errors.push_back(where + ".steps: one to three hints, the answer last");
        // A list of the wrong length is still walked, so that mistakes in its words are reported
        // in the same run.
        for (std::size_t k = 0; list.is_array() && k < list.size(); ++k) {
            std::string stepName = name + "Step" + std::to_string(k + 1);
            json step{{"name", stepName}};
            addComponent(step, words(list[k], where + ".steps[" + std::to_string(k) + "]", errors));
            addChild(stage, std::move(step));
            // Children are named after their stage, as in HintStage01Step2, and `steps` keeps
            // those names in the order of the hints.
            steps.push_back(stepName);
        }
        addComponent(stage, json{{"type", "HintStage"},
                                 {"id", id},
                                 {"when", when},
                                 {"done", done},
                                 {"steps", steps}});
        addChild(holder, std::move(stage));
        names.push_back(name);
    }
    objects.push_back(std::move(holder));
    // The component goes on the window while the objects it names sit under the holder in
    // `objects`; the order of `stages` is that of hints.json.
    addComponent(window, json{{"type", "HintSteps"},
                              {"stages", names},
                              {"body", "HintText"},
                              {"stepLabel", "HintStep"},
                              {"moreButton", "HintMore"},
                              {"moreLabel", "HintMoreText"},
                              {"moreWords", "HintMoreWords"},
                              {"answerWords", "HintAnswerWords"},
                              {"stepWords", "HintStepWords"}});
    return true;
}

}  // namespace scenegen
