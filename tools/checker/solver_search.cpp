/*
 * Searches the room breadth first, with graph nodes numbered in the order they are found. While
 * takeIn adds one batch's finds to the graph, the other players already expand the next batch from
 * copied states. The graph, the candidates and the marks are changed on the calling thread alone,
 * in node order, so the numbering does not depend on thread timing. Exits become candidates
 * instead of nodes, and their states seed the backward walk in reachingAnEnding.
 */
#include "tools/checker/solver_search.hpp"

#include <algorithm>

namespace tools::solving {

void Candidates::add(std::uint32_t node, const Expansion& e, const Step& step) {
    bool firstOfSpot = m_spots.insert(step.exitSpot).second;
    // Past the first 200 exit taps, one is stored only if its spot is new. m_seen still counts the
    // dropped ones, so a stored place is the true place in search order.
    if (!firstOfSpot && m_seen >= kKept) {
        ++m_seen;
        return;
    }
    Taps taps(e.taps.begin() + step.tapsFrom, e.taps.begin() + step.tapsFrom + step.tapsCount);
    m_list.push_back({m_seen++, {node, std::move(taps), step.state, step.exitSpot}});
    m_firstOfSpot.push_back(firstOfSpot);
}

// The pointers lead into m_list, so a later add may leave them dangling.
std::vector<const Candidate*> Candidates::order() const {
    std::vector<const Candidate*> out;
    for (std::size_t c = 0; c < m_list.size(); ++c)
        if (m_firstOfSpot[c]) out.push_back(&m_list[c].second);
    for (std::size_t c = 0; c < m_list.size() && out.size() < kKept; ++c)
        if (m_list[c].first < kKept) out.push_back(&m_list[c].second);
    return out;
}

RoomSearch::RoomSearch(std::vector<std::unique_ptr<Player>>& players, const SolverOptions& options)
    : m_spots(players.front()->spots()),
      m_options(options),
      m_batchSize(std::max<std::size_t>(1024, 256 * players.size())),
      m_graph(std::min<std::size_t>(options.maxStates, 1 << 21)),
      m_workers(players, m_closeUps) {
    // A new game: every flag false, the view the scene shows first.
    State start = players.front()->read();
    start.flags = {};
    start.closeUp = -1;
    m_graph.add(start, 0, nullptr, 0);
}

bool RoomSearch::run(std::string& failure) {
    Batch now, ahead;
    expandNow(now, 0);
    while (!now.states.empty()) {
        // At the start, now holds node 0 and ahead is empty. If takeIn then finds nodes 1 to 5,
        // the swap leaves now empty with first at 1, and expandNow picks up those five.
        ahead.take(m_graph, now.first + now.states.size(), m_batchSize);
        m_workers.start(ahead);
        bool kept = takeIn(now, failure);
        // Comes before the failure return because the threads still write into ahead, a local of
        // this function.
        m_workers.finish(ahead);
        if (!kept) return false;
        if (truncated) break;
        std::swap(now.first, ahead.first);
        std::swap(now.states, ahead.states);
        std::swap(now.out, ahead.out);
        // The batch ahead was taken before the last one was in: take up what it found.
        if (now.states.empty()) expandNow(now, now.first);
    }
    // takeIn sizes the marks before it adds a state's targets, so the last nodes added have no
    // entry yet.
    m_reachesEnding.resize(m_graph.size(), false);
    m_graph.finish();
    return true;
}

std::vector<bool> RoomSearch::reachingAnEnding() const {
    auto marked = m_reachesEnding;
    m_graph.markPredecessors(marked);
    return marked;
}

void RoomSearch::expandNow(Batch& batch, std::size_t first) {
    batch.take(m_graph, first, m_batchSize);
    m_workers.start(batch);
    m_workers.finish(batch);
}

bool RoomSearch::takeIn(const Batch& batch, std::string& failure) {
    for (std::size_t b = 0; b < batch.states.size(); ++b) {
        std::size_t n = batch.first + b;
        // Checked between states, so the targets of one state can carry the graph past the limit.
        // Stopping here counts as success, with truncated set.
        if (m_graph.size() >= m_options.maxStates || m_graph.flagSets() >= Graph::kMaxFlagSets) {
            truncated = true;
            return true;
        }
        const Expansion& e = batch.out[b];
        auto node = static_cast<std::uint32_t>(n);
        m_viewsSeen.insert(batch.states[b].view);
        m_reachesEnding.resize(m_graph.size(), false);
        m_targets.clear();
        for (const Step& step : e.steps) {
            if (step.kind == Step::Kind::Exit) {
                m_reachesEnding[n] = true;
                m_candidates.add(node, e, step);
                continue;
            }
            if (!Graph::fits(step.state)) {
                failure = "a tap shows room view " + std::to_string(step.state.view) +
                          ", which the room does not have";
                return false;
            }
            m_targets.push_back(
                m_graph.add(step.state, node, e.taps.data() + step.tapsFrom, step.tapsCount));
            if (m_options.keepStates) keep(batch.states[b], e, step);
        }
        // The call carries no node number; it is made once per state taken in, in node order, even
        // with no targets.
        m_graph.addEdges(m_targets);
    }
    return true;
}

void RoomSearch::keep(const State& from, const Expansion& e, const Step& step) {
    if (from.view != step.state.view) moves.insert({from.view, step.state.view});
    // A longer run selected an item or went through a close-up, so it does not tell where the
    // button alone leads.
    if (step.tapsCount != 1) return;
    const Spot& spot = m_spots[e.taps[step.tapsFrom]];
    if (spot.view == from.view && !spot.moveOp.empty())
        tapTargets[{from.view, spot.moveOp}].insert(step.state.view);
}

}  // namespace tools::solving
