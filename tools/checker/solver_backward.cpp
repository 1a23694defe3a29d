// The walk backwards over the moves the search found: the states from which an ending, or a
// goal, can still be reached.
#include "tools/checker/solver_report.hpp"

namespace tools::solving {

// Moves are stored by the state they start from, so they are first turned round with a counting
// sort, then walked breadth-first from the marked states. The marks double as the visited set, so
// a state is queued once at most. marked needs one entry for each state.
void Graph::markPredecessors(std::vector<bool>& marked) const {
    std::size_t expanded = m_edgesAt.size() - 1;
    // The moves into each state: from[at[t] .. at[t + 1]).
    std::vector<std::uint32_t> at(m_nodes.size() + 1, 0), from(m_edges.size());
    for (auto t : m_edges)
        ++at[t];
    for (std::size_t i = 1; i < at.size(); ++i)
        at[i] += at[i - 1];
    // at[t] is the end of t's block here, and each store steps it down to the block's start. With
    // three states and the moves 0 to 2 and 1 to 2, at is 0, 0, 2, 2; from becomes 1, 0 and at[2]
    // ends as 0.
    for (std::size_t n = 0; n < expanded; ++n)
        for (std::size_t e = m_edgesAt[n]; e < m_edgesAt[n + 1]; ++e)
            from[--at[m_edges[e]]] = static_cast<std::uint32_t>(n);
    std::vector<std::uint32_t> queue;
    for (std::size_t n = 0; n < marked.size(); ++n)
        if (marked[n]) queue.push_back(static_cast<std::uint32_t>(n));
    for (std::size_t q = 0; q < queue.size(); ++q)
        for (std::size_t e = at[queue[q]]; e < at[queue[q] + 1]; ++e)
            if (!marked[from[e]]) {
                marked[from[e]] = true;
                queue.push_back(from[e]);
            }
}

void reportDeadEnds(const RoomSearch& search, const std::vector<Spot>& spots,
                    SolverResult& result) {
    const Graph& graph = search.graph();
    auto reaching = search.reachingAnEnding();
    for (std::size_t n = 0; n < graph.size(); ++n)
        if (!reaching[n] && result.deadEnds++ == 0)
            appendNames(spots, graph.path(n), result.deadEndExample);
}

void reportGoals(const Graph& graph, const std::vector<Spot>& spots, const SolverOptions& options,
                 SolverResult& result) {
    for (const auto& goal : options.goals) {
        SolverResult::GoalResult g{goal.name, 0, {}};
        // A goal that cannot be judged still gets its entry, with stuck 0, so the results match
        // options.goals by index.
        if (!result.truncated && goal.from && goal.to) {
            std::vector<bool> reaching(graph.size(), false);
            for (std::size_t n = 0; n < graph.size(); ++n)
                reaching[n] = goal.to(graph.state(n).flags);
            graph.markPredecessors(reaching);
            // A state where the goal already holds was marked at the start, so it is not stuck.
            for (std::size_t n = 0; n < graph.size(); ++n)
                if (!reaching[n] && goal.from(graph.state(n).flags) && g.stuck++ == 0)
                    appendNames(spots, graph.path(n), g.stuckExample);
        }
        result.goals.push_back(std::move(g));
    }
}

}  // namespace tools::solving
