#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/checker/solver.hpp"

namespace tools {

// One thing a room view or close-up shows wrongly: which check found it, where (a room view
// "view 97" or a close-up "ITEM6_3"), what in it (a prop, a spot, an arrow, the caption) and
// what is wrong, with the flags of a state that shows it.
struct Finding {
    std::string check;
    std::string where;
    std::string object;
    std::string detail;
};

// The checks that judge what the rooms show against what the player can reach:
// - taken-item: a thing a pick-up took is still drawn;
// - picture-flags: a prop, an overlay or a caption that declares the flags it depends on
//   ("when") is shown in a reachable state where they do not hold;
// - back-arrow: a back arrow leads to a view from which no tap arrives at its view;
// - outside-board: a text runs past the board it is written on, or a drawing past its view
//   or a close-up's cloth;
// - arrow-over-spot: an arrow or a close-up's close button lies over a spot or a writing;
// - narrow-spot: the part of a spot's drawing that a finger can tap is less than half its
//   width, height or area (less than 40 per cent);
// - silent-tap: a thing a wide view draws and names (or a writing) has no spot over the
//   middle of its drawing, so a tap on it does nothing and says nothing.
//
// The room map's files are read from `roomsDir` (views.json, closeups.json); `reached` is
// what the solver found with keepStates, watching every overlay named in views.json.
// `words` is words.json: the captions' words in the other languages, for the captions' state
// words.
std::vector<Finding> checkConsistency(const nlohmann::json& views, const nlohmann::json& closeups,
                                      const ReachedStates& reached,
                                      const nlohmann::json& words = nlohmann::json());

// Judges every tap the search makes with no item selected against answers.json:
// - silent-tap: a spot does nothing (no flag, view or close-up changes) in a reachable state
//   and says nothing: it has no answer, or none of its answer's idleWhen holds;
// - answer-while-acting: an answer's idleWhen holds in a state where the tap acts.
// The dial locks are left out: they keep their failure sound and say nothing. Spots are named
// as the scene generator names them ("View030Spot1", "CloseUp_ITEM6_2Spot1").
class TapJudge {
  public:
    TapJudge(const nlohmann::json& views, const nlohmann::json& closeups,
             const nlohmann::json& answers);
    SolverOptions::TapHook hook();
    // One finding a spot and kind (the first state the search met), and any problem of
    // answers.json itself.
    std::vector<Finding> findings() const;

  private:
    using Test = std::vector<std::pair<int, bool>>;
    struct Spot {
        std::string where, label;
        std::vector<Test> idle;  // any of them
    };
    std::map<std::string, Spot> m_spots;
    std::vector<Finding> m_schema;
    mutable std::mutex m_mutex;
    std::map<std::string, Finding> m_found;  // by kind and spot
};

// hint-stage: a stage of hints.json that the hint window never shows, since no reachable state
// has its "when" without its "done" (or an earlier stage always comes first).
std::vector<Finding> checkHintStages(const nlohmann::json& hints, const ReachedStates& reached);

// The aims of the hint window's stages, for the search: from each state in which the window
// shows a stage (its "when" holds, its "done" does not, no earlier stage applies), its "done".
// The last stage, which nothing ends, has none.
std::vector<SolverOptions::Goal> hintGoals(const nlohmann::json& hints);
// A stage whose "done" no play reaches from some state in which the window shows it: its hints
// send the player where no tap can go.
std::vector<Finding> hintTargetFindings(const SolverResult& result);

// The names of the overlays of views.json, for SolverOptions::watch.
std::vector<std::string> overlayNames(const nlohmann::json& views);

// Reads the map files of `roomsDir` (answers.json and hints.json when they are there), runs the
// solver over the
// scenes of `assetsDir` and the checks over what it reached. False with the reason when the search
// or a file fails.
bool runConsistency(const std::filesystem::path& assetsDir, const std::filesystem::path& roomsDir,
                    engine::Registry& registry, std::vector<Finding>& findings,
                    std::string& failure);

// "check | where | object | detail", one finding a line.
std::string findingsText(const std::vector<Finding>& findings);

}  // namespace tools
