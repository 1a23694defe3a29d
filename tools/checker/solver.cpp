/*
 * Runs the whole check of the room: the players search the states together, the first of them
 * plays the exits found to learn the endings, and the result is filled from the finished graph. An
 * early return leaves ran false and the reason in failure. The order matters: whatever needs every
 * player comes before they are cut down to one, and the walks backwards come after that.
 */
#include "tools/checker/solver.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tools/checker/solver_report.hpp"
#include "tools/checker/solver_search.hpp"

namespace tools {

using namespace solving;

SolverResult solveRoom(const std::filesystem::path& assetsDir, engine::Registry& registry,
                       const SolverOptions& options) {
    SolverResult result;
    auto players = startPlayers(assetsDir, registry, coresToUse(options.threads), result.failure);
    if (players.empty()) return result;
    for (auto& p : players) {
        p->keepStates = options.keepStates;
        p->onTap = options.onTap;
    }
    RoomSearch search(players, options);
    if (!search.run(result.failure)) return result;
    result.truncated = search.truncated;
    const Graph& graph = search.graph();
    auto endingAt = playEndings(*players.front(), search.candidates());
    result.ran = true;
    result.states = graph.size();
    result.flagStates = graph.flagSets();

    const auto& spots = players.front()->spots();
    for (auto& [ending, at] : endingAt) {
        std::vector<std::string> taps;
        appendNames(spots, graph.path(at.first), taps);
        // The graph's path leads to the room state only; the taps made from there on are added
        // behind it.
        appendNames(spots, at.second, taps);
        result.endings.emplace_back(ending, std::move(taps));
    }
    reportUnseen(players, search.viewsSeen(), result);
    // The players but the first are done with: their engines (some 4 MiB each) go before the
    // walk backwards needs its own room, what they kept for the checks with the first.
    for (std::size_t t = 1; t < players.size(); ++t)
        players.front()->closeUpStates.merge(players[t]->closeUpStates);
    players.resize(1);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // A search cut short may leave states whose moves were never recorded, and these would wrongly
    // count as dead ends.
    if (!result.truncated && !endingAt.empty()) reportDeadEnds(search, spots, result);
    reportGoals(graph, spots, options, result);
    if (options.keepStates) keepStates(players, search, graph, options, result.reached);
    return result;
}

}  // namespace tools
