#pragma once
// The room states the search found, stored compactly: each set of flags once, a state as a
// set's number and a view, the tree of first visits and every move between states.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/rooms/views.hpp"
#include "tools/checker/solver_state.hpp"

namespace tools::solving {

// The states found so far, in the order found, in flat arrays: the breadth-first tree (each
// state's parent and the taps from it) and every move between states. Few sets of flags occur
// (thousands, against a million states), so each set is kept once and a state is a set's
// number and a room view.
class Graph {
  public:
    explicit Graph(std::size_t expected);

    // Sets of flags a graph can number: as many as states at most, so the state limit is
    // reached long before (the room has some twelve thousand).
    static constexpr std::size_t kMaxFlagSets = std::size_t{1} << 24;  // of 2^25 a state holds

    std::size_t size() const { return m_nodes.size(); }
    State state(std::size_t n) const {
        return {m_flagSets[flagSetOf(n)], static_cast<std::int16_t>(viewOf(n)), -1};
    }
    std::size_t flagSets() const { return m_flagSets.size(); }
    const std::vector<Flags>& allFlagSets() const { return m_flagSets; }
    std::uint32_t flagSetOf(std::size_t n) const { return m_nodes[n] >> kViewBits; }
    int viewOf(std::size_t n) const { return static_cast<int>(m_nodes[n] & kViewMask); }

    // Whether a room state can be kept: its view is one of the room's.
    static bool fits(const State& s) {
        return s.closeUp < 0 && s.view >= 1 && s.view <= game::kRoomViewCount;
    }

    // The state's number; a new one (with its parent and the taps from there) when the state
    // was not known. The state fits.
    std::uint32_t add(const State& s, std::uint32_t parent, const std::uint16_t* taps,
                      std::size_t count);

    // The moves out of the next state in order, given once each.
    void addEdges(std::vector<std::uint32_t>& targets);

    // The search is over: what only finding states needed goes.
    void finish();

    // The taps from the new game to state n.
    Taps path(std::size_t n) const;

    // Marks every state from which one of the marked states can be reached, walking the
    // moves backwards.
    void markPredecessors(std::vector<bool>& marked) const;

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::size_t kViews = game::kRoomViewCount + 1;

    // A state: its set of m_flagSets above its view (a million states, 4 bytes each).
    static constexpr int kViewBits = 7;
    static constexpr std::uint32_t kViewMask = (1u << kViewBits) - 1;
    static_assert(game::kRoomViewCount <= kViewMask);

    std::uint32_t flagSet(const Flags& flags);

    std::vector<std::uint32_t> m_nodes;
    std::vector<std::uint32_t> m_parent;
    std::vector<std::uint16_t> m_taps;
    std::vector<std::uint32_t> m_tapsAt;
    std::vector<std::uint32_t> m_edges;
    std::vector<std::uint32_t> m_edgesAt;
    std::vector<Flags> m_flagSets;
    std::vector<std::uint32_t> m_flagSlots;  // open addressing over m_flagSets
    std::vector<std::uint32_t> m_byView;     // state of (set, view), kViews to a set
};

}  // namespace tools::solving
