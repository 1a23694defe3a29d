#pragma once
#include <filesystem>
#include <string>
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
//   width, height or area (less than 40 per cent).
//
// The room map's files are read from `roomsDir` (views.json, closeups.json); `reached` is
// what the solver found with keepStates, watching every overlay named in views.json.
std::vector<Finding> checkConsistency(const nlohmann::json& views, const nlohmann::json& closeups,
                                      const ReachedStates& reached);

// The names of the overlays of views.json, for SolverOptions::watch.
std::vector<std::string> overlayNames(const nlohmann::json& views);

// Reads the two map files of `roomsDir`, runs the solver over the scenes of `assetsDir` and
// the checks over what it reached. False with the reason when the search or a file fails.
bool runConsistency(const std::filesystem::path& assetsDir, const std::filesystem::path& roomsDir,
                    engine::Registry& registry, std::vector<Finding>& findings,
                    std::string& failure);

// "check | where | object | detail", one finding a line.
std::string findingsText(const std::vector<Finding>& findings);

}  // namespace tools
