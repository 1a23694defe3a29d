/*
 * Turns what a finished search and its players hold into report data: button names for taps, the
 * endings, whatever stayed unseen, and the states kept for later checks. Players keep separate
 * marks, so reportUnseen merges them before it judges a view, close-up or button. keepStates moves
 * the search's moves and tapTargets out, so anything else that reads those two has to run before
 * it.
 */
#include "tools/checker/solver_report.hpp"

#include <algorithm>
#include <set>

#include "game/rooms/views.hpp"

namespace tools::solving {

namespace {

std::string closeUpNameOf(int ordinal) {
    // Ordinals run on from item to item: if item 1 had 2 close-ups and item 2 had 3, ordinal 3
    // would be item 2's second. An ordinal past the last one gives an empty name.
    for (int item = 1, k = 0; item <= 10; ++item)
        for (int v = 1; v <= game::kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++v, ++k)
            if (k == ordinal) return game::closeUpName(item, v);
    return {};
}

}  // namespace

void appendNames(const std::vector<Spot>& spots, const Taps& taps, std::vector<std::string>& out) {
    for (int k : taps)
        out.push_back(spots[static_cast<std::size_t>(k)].name);
}

std::map<std::string, std::pair<std::uint32_t, Taps>> playEndings(Player& player,
                                                                  const Candidates& candidates) {
    std::map<std::string, std::pair<std::uint32_t, Taps>> endingAt;
    for (const Candidate* cand : candidates.order()) {
        // Playing an exit means loading the room afresh afterwards, so the loop stops as soon as
        // two names are known.
        if (endingAt.size() >= 2) break;
        auto ending = player.playExit(static_cast<std::size_t>(cand->spot), cand->at);
        if (!endingAt.count(ending)) endingAt[ending] = {cand->node, cand->taps};
    }
    return endingAt;
}

void reportUnseen(const std::vector<std::unique_ptr<Player>>& players,
                  const std::set<int>& viewsSeen, SolverResult& result) {
    const auto& spots = players.front()->spots();
    std::uint64_t closeUpsSeen = 0;
    std::vector<bool> spotUsed(spots.size(), false);
    for (auto& p : players) {
        closeUpsSeen |= p->closeUpsSeen;
        for (std::size_t k = 0; k < spots.size(); ++k)
            if (p->spotUsed()[k]) spotUsed[k] = true;
    }
    for (int v = 1; v <= game::kRoomViewCount; ++v)
        if (!viewsSeen.count(v)) result.unreachedViews.push_back(v);
    // Counts k in the same order as closeUpNameOf. The mask has 64 bits, so k has to stay below
    // 64.
    for (int item = 1, k = 0; item <= 10; ++item)
        for (int v = 1; v <= game::kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++v, ++k)
            if (!((closeUpsSeen >> k) & 1))
                result.unreachedCloseUps.push_back(game::closeUpName(item, v));
    for (std::size_t k = 0; k < spotUsed.size(); ++k)
        if (!spotUsed[k] && !spots[k].global) result.unusedSpots.push_back(spots[k].name);
    for (const Spot& spot : spots) {
        bool reached = spot.global         ? spot.fingerInRoom && spot.fingerInCloseUp
                       : spot.closeUp >= 0 ? spot.fingerInCloseUp
                                           : spot.fingerInRoom;
        if (!reached) result.unreachableSpots.push_back(spot.name);
    }
}

void keepStates(std::vector<std::unique_ptr<Player>>& players, RoomSearch& search,
                const Graph& graph, const SolverOptions& options, ReachedStates& out) {
    out.flagSets.assign(graph.allFlagSets().begin(), graph.allFlagSets().end());
    std::map<Flags, std::uint32_t> index;
    for (std::uint32_t i = 0; i < out.flagSets.size(); ++i)
        index[out.flagSets[i]] = i;
    for (std::size_t n = 0; n < graph.size(); ++n)
        out.byView[graph.viewOf(n)].push_back(graph.flagSetOf(n));
    for (auto& [view, sets] : out.byView) {
        std::sort(sets.begin(), sets.end());
        sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    }
    std::set<std::pair<std::string, std::uint32_t>> closeUps;
    for (auto& p : players)
        for (auto& [flags, ordinal] : p->closeUpStates) {
            // The size is read before the push, so a new set's index is its place at the end. The
            // graph's sets were copied in first, which keeps the numbers already in byView valid.
            auto [it, added] = index.try_emplace(flags, out.flagSets.size());
            if (added) out.flagSets.push_back(flags);
            closeUps.insert({closeUpNameOf(ordinal), it->second});
        }
    for (auto& [name, set] : closeUps)
        out.byCloseUp[name].push_back(set);
    out.moves = std::move(search.moves);
    out.tapTargets = std::move(search.tapTargets);
    // Has to follow the close-up loop, so that the flag sets appended there are watched too.
    if (!options.watch.empty()) out.shown = players.front()->watch(options.watch, out.flagSets);
}

}  // namespace tools::solving
