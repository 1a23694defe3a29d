#pragma once
// The close-ups, each searched once for a set of flags and shared by every thread of the search.
#include <array>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "tools/checker/solver_player.hpp"
#include "tools/checker/solver_state.hpp"

namespace tools::solving {

// Where closing a close-up leaves the player, or an exit tapped in it.
struct Exit {
    State room;  // closeUp -1; view kBehind when the view behind stays
    Taps taps;
    int exitSpot = -1;  // an exit tapped in the close-up, in state `room`
};
using Exits = std::vector<Exit>;

// What the player can do in a close-up opened with given flags, searched once whoever asks
// first; shared by every thread. A result does not depend on who searched it.
class CloseUps {
  public:
    const Exits& get(Player& player, State entry);

  private:
    // A breadth-first search inside the close-up; its exits in the order it finds them.
    static Exits search(Player& player, const State& entry);

    static constexpr std::size_t kShards = 256;
    struct Shard {
        std::shared_mutex mutex;
        std::unordered_map<State, std::unique_ptr<Exits>, StateHash> map;
    };
    std::array<Shard, kShards> m_shards;
};

}  // namespace tools::solving
