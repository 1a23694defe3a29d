// The hint window's stages: each is shown in some reachable state, and from each state that
// shows one, a play reaches its end.
#include <memory>

#include "tools/checker/consistency_walk.hpp"

namespace tools {

using consistency::parseTest;
using consistency::str;
using nlohmann::json;

namespace {

// An empty test list holds for any flags, so ends records whether "done" was given at all. Without
// it, a stage with no "done" would count as finished from the start and never show.
struct Stage {
    std::string id;
    std::vector<std::pair<int, bool>> when, done;
    bool ends = false;
};

bool holdsAll(const std::vector<std::pair<int, bool>>& t, const FlagWords& f) {
    for (auto [n, want] : t)
        if (flagIn(f, n) != want) return false;
    return true;
}

// The stage the window shows with the flags: the first whose "when" holds and whose "done"
// does not; -1 for none.
int stageShown(const std::vector<Stage>& stages, const FlagWords& f) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (holdsAll(stages[i].when, f) && !(stages[i].ends && holdsAll(stages[i].done, f)))
            return static_cast<int>(i);
    return -1;
}

// A stage whose flags fail to parse is reported yet still appended, so positions in the result
// match those in hints.json.
std::vector<Stage> readStages(const json& hints, std::vector<Finding>& out) {
    std::vector<Stage> stages;
    if (!hints.is_object() || !hints.contains("stages") || !hints["stages"].is_array())
        return stages;
    const json& list = hints["stages"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Stage st;
        st.id = str(list[i], "id");
        // Joins a list into one test, so ["115", "!12"] reads as " 115 !12" and both must hold,
        // unlike idleWhen, where entries are alternatives. A missing key succeeds and leaves the
        // test empty.
        auto read = [&](const char* key, std::vector<std::pair<int, bool>>& into) {
            if (!list[i].contains(key)) return true;
            std::string words;
            for (auto& w : list[i][key].is_array() ? list[i][key] : json::array({list[i][key]}))
                if (w.is_string()) words += " " + w.get<std::string>();
            return parseTest(words, into);
        };
        bool ok = read("when", st.when);
        st.ends = list[i].contains("done");
        // The read comes before "&& ok" so that "done" is parsed even when "when" has failed.
        ok = read("done", st.done) && ok;
        if (!ok)
            out.push_back({"schema", "hints.json", "stage \"" + st.id + "\"",
                           "hints.json: stages[" + std::to_string(i) +
                               "]: when/done: flags such as \"115 !12\", or a list of them"});
        stages.push_back(std::move(st));
    }
    return stages;
}

}  // namespace

// Turns each stage that has a "done" into a goal for the search: where it starts and what ends it.
// Schema findings are dropped here because checkHintStages reads the same stages and reports them.
std::vector<SolverOptions::Goal> hintGoals(const json& hints) {
    std::vector<Finding> ignored;
    // Shared ownership keeps the stages alive for the goals' callbacks after this function
    // returns.
    auto stages = std::make_shared<std::vector<Stage>>(readStages(hints, ignored));
    std::vector<SolverOptions::Goal> goals;
    for (std::size_t i = 0; i < stages->size(); ++i) {
        if (!(*stages)[i].ends) continue;
        const int at = static_cast<int>(i);
        goals.push_back({(*stages)[i].id,
                         [stages, at](const FlagWords& f) { return stageShown(*stages, f) == at; },
                         [stages, at](const FlagWords& f) {
                             return holdsAll((*stages)[static_cast<std::size_t>(at)].done, f);
                         }});
    }
    return goals;
}

// Reports the goals the search left stuck. An empty example path means the new game itself is such
// a state.
std::vector<Finding> hintTargetFindings(const SolverResult& result) {
    std::vector<Finding> out;
    for (const auto& g : result.goals) {
        if (g.stuck == 0) continue;
        std::string taps;
        for (const auto& t : g.stuckExample)
            taps += (taps.empty() ? "" : " ") + t;
        out.push_back({"hint-target", "hints.json", "stage \"" + g.name + "\"",
                       "from " + std::to_string(g.stuck) +
                           " reachable state(s) in which the window shows it, no play reaches "
                           "its \"done\"; the first after: " +
                           (taps.empty() ? "a new game" : taps)});
    }
    return out;
}

std::vector<Finding> checkHintStages(const json& hints, const ReachedStates& reached) {
    std::vector<Finding> out;
    std::vector<Stage> stages = readStages(hints, out);
    // The stage the window shows in each reachable set of flags: the first that applies.
    std::vector<bool> shown(stages.size(), false);
    // Marks one stage per set of flags, so a stage hidden behind an earlier one in every reachable
    // state stays unmarked; -1 marks nothing.
    for (const auto& f : reached.flagSets)
        if (int i = stageShown(stages, f); i >= 0) shown[static_cast<std::size_t>(i)] = true;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (!shown[i])
            out.push_back({"hint-stage", "hints.json", "stage \"" + stages[i].id + "\"",
                           "no reachable state shows it: none has its \"when\" without its "
                           "\"done\", or an earlier stage always comes first"});
    return out;
}

}  // namespace tools
