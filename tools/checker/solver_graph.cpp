/*
 * Numbers the states as they are found and keeps their tree and moves in flat arrays. addEdges()
 * must be called once for each state in number order, as the position of the call tells where the
 * moves start. After finish() the lookup tables are gone and add() must not be called, while
 * path() and the walk backwards still work.
 */
#include "tools/checker/solver_graph.hpp"

#include <algorithm>

namespace tools::solving {

Graph::Graph(std::size_t expected) {
    m_nodes.reserve(expected);
    m_parent.reserve(expected);
    m_tapsAt.reserve(expected + 1);
    m_edgesAt.reserve(expected + 1);
    m_taps.reserve(expected * 2);
    m_edges.reserve(expected * 3);
    m_tapsAt.push_back(0);
    m_edgesAt.push_back(0);
    m_flagSlots.assign(1 << 14, kNone);
}

std::uint32_t Graph::add(const State& s, std::uint32_t parent, const std::uint16_t* taps,
                         std::size_t count) {
    std::uint32_t set = flagSet(s.flags);
    // Taken only after flagSet(), which may grow m_byView and move it.
    std::uint32_t& at = m_byView[set * kViews + static_cast<std::size_t>(s.view)];
    if (at != kNone) return at;
    at = static_cast<std::uint32_t>(m_nodes.size());
    // Set 3 with view 5 is stored as 3 * 128 + 5 = 389.
    m_nodes.push_back(set << kViewBits | static_cast<std::uint32_t>(s.view));
    m_parent.push_back(parent);
    m_taps.insert(m_taps.end(), taps, taps + count);
    m_tapsAt.push_back(static_cast<std::uint32_t>(m_taps.size()));
    return at;
}

void Graph::addEdges(std::vector<std::uint32_t>& targets) {
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    m_edges.insert(m_edges.end(), targets.begin(), targets.end());
    m_edgesAt.push_back(static_cast<std::uint32_t>(m_edges.size()));
}

void Graph::finish() {
    std::vector<std::uint32_t>().swap(m_byView);
    std::vector<std::uint32_t>().swap(m_flagSlots);
}

// State 0 is the root, so its path is empty.
Taps Graph::path(std::size_t n) const {
    std::vector<std::size_t> chain;
    for (; n > 0; n = m_parent[n])
        chain.push_back(n);
    Taps taps;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        taps.insert(taps.end(), m_taps.begin() + m_tapsAt[*it], m_taps.begin() + m_tapsAt[*it + 1]);
    return taps;
}

std::uint32_t Graph::flagSet(const Flags& flags) {
    std::size_t mask = m_flagSlots.size() - 1;
    std::size_t i = hashFlags(flags) & mask;
    for (; m_flagSlots[i] != kNone; i = (i + 1) & mask)
        if (m_flagSets[m_flagSlots[i]] == flags) return m_flagSlots[i];
    auto set = static_cast<std::uint32_t>(m_flagSets.size());
    m_flagSlots[i] = set;
    m_flagSets.push_back(flags);
    m_byView.resize(m_byView.size() + kViews, kNone);
    // Kept at most half full, so a probe meets an empty slot. The 8193rd set turns 16384 slots
    // into 32768; the size stays a power of two, as the mask needs.
    if (m_flagSets.size() * 2 > m_flagSlots.size()) {
        m_flagSlots.assign(m_flagSlots.size() * 2, kNone);
        mask = m_flagSlots.size() - 1;
        for (std::uint32_t k = 0; k < m_flagSets.size(); ++k) {
            std::size_t j = hashFlags(m_flagSets[k]) & mask;
            while (m_flagSlots[j] != kNone)
                j = (j + 1) & mask;
            m_flagSlots[j] = k;
        }
    }
    return set;
}

}  // namespace tools::solving
