#pragma once
// What the search found, as the checker reports it: the endings and the taps to them, what no
// play shows or reaches, the states for the checks that judge them, the dead ends and goals.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/checker/solver.hpp"
#include "tools/checker/solver_search.hpp"

namespace tools::solving {

// The names of the buttons tapped, after `out`.
void appendNames(const std::vector<Spot>& spots, const Taps& taps, std::vector<std::string>& out);

// The endings behind the exits, played until two endings are known. Each ending: the first
// state (fewest taps) it was reached from, and the taps from there.
std::map<std::string, std::pair<std::uint32_t, Taps>> playEndings(Player& player,
                                                                  const Candidates& candidates);

// What the players never showed, used or could reach.
void reportUnseen(const std::vector<std::unique_ptr<Player>>& players,
                  const std::set<int>& viewsSeen, SolverResult& result);

// The states the search reached, for the checks that judge each of them.
void keepStates(std::vector<std::unique_ptr<Player>>& players, RoomSearch& search,
                const Graph& graph, const SolverOptions& options, ReachedStates& out);

// Which states can still reach an ending: walk the moves backwards from the exits; the count
// of those that cannot and the taps to the first.
void reportDeadEnds(const RoomSearch& search, const std::vector<Spot>& spots, SolverResult& result);

// Each goal: walk the moves backwards from the states that reach it.
void reportGoals(const Graph& graph, const std::vector<Spot>& spots, const SolverOptions& options,
                 SolverResult& result);

}  // namespace tools::solving
