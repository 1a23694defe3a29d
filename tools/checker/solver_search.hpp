#pragma once
// The breadth-first search over the room's states: the batches of states expanded over the
// threads, each with its own player, and the search that takes in what they found in order.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/checker/solver.hpp"
#include "tools/checker/solver_closeups.hpp"
#include "tools/checker/solver_graph.hpp"
#include "tools/checker/solver_player.hpp"
#include "tools/checker/solver_state.hpp"

namespace tools::solving {

// What one state leads to, in the order the taps were tried: a room state reached (with the
// taps from the state), or an exit tapped (with the state it was tapped in).
struct Step {
    enum class Kind : std::uint8_t { Reach, Exit } kind;
    std::uint16_t exitSpot = 0;
    std::uint32_t tapsFrom = 0, tapsCount = 0;  // in the expansion's tap pool
    State state;
};

struct Expansion {
    std::vector<Step> steps;
    Taps taps;
    void clear() {
        steps.clear();
        taps.clear();
    }
};

// Expands one room state: every tap, with a close-up searched through to where it ends.
void expand(Player& player, CloseUps& closeUps, const State& s, Expansion& out);

// The threads to search with: `asked`, or every core the process may run on (at most 16).
std::size_t coresToUse(std::size_t asked);

// A run of known states, copied out of the graph, and what each leads to.
struct Batch {
    std::size_t first = 0;
    std::vector<State> states;
    std::vector<Expansion> out;
    std::atomic<std::size_t> next{0};

    // The states from `from` on, at most `most` of them.
    void take(const Graph& graph, std::size_t from, std::size_t most);
    // Expands states until none is left; any number of threads may share the work.
    void work(Player& player, CloseUps& closeUps);
};

// Expands batches over the threads, each thread with its own player; the results land by
// state, so what the search does with them does not depend on the threads. While the search
// takes in one batch, the other players expand the next.
class Workers {
  public:
    Workers(std::vector<std::unique_ptr<Player>>& players, CloseUps& closeUps)
        : m_players(players), m_closeUps(closeUps) {}
    ~Workers() { join(); }

    // Starts the players other than the first on a batch.
    void start(Batch& batch);
    // The first player joins in; back when the batch is done.
    void finish(Batch& batch);

  private:
    void join();

    std::vector<std::unique_ptr<Player>>& m_players;
    CloseUps& m_closeUps;
    std::vector<std::thread> m_threads;
};

// An exit tap the search met, in search order: in which state, after which taps.
struct Candidate {
    std::uint32_t node;
    Taps taps;  // from the node
    State at;
    int spot;
};

// The exits to play to learn the endings: the first tap of each exit, then the others in
// search order; of those, only the first 200 are kept.
class Candidates {
  public:
    void add(std::uint32_t node, const Expansion& e, const Step& step);

    // In the order they are played.
    std::vector<const Candidate*> order() const;

  private:
    static constexpr std::size_t kKept = 200;
    std::set<int> m_spots;
    std::size_t m_seen = 0;
    std::vector<std::pair<std::size_t, Candidate>> m_list;  // with its place in search order
    std::vector<bool> m_firstOfSpot;
};

// One player per thread. The first is started alone, so that a room that does not load says
// so once; the others start side by side, each on the thread that will use it.
std::vector<std::unique_ptr<Player>> startPlayers(const std::filesystem::path& assetsDir,
                                                  engine::Registry& registry, std::size_t threads,
                                                  std::string& failure);

// The breadth-first search over the room's states, from a new game.
class RoomSearch {
  public:
    RoomSearch(std::vector<std::unique_ptr<Player>>& players, const SolverOptions& options);

    // A batch of known states at a time; the states a batch finds are numbered in the order
    // the taps were tried, as one thread would. False, with the reason, when a state cannot
    // be kept.
    bool run(std::string& failure);

    const Graph& graph() const { return m_graph; }
    const Candidates& candidates() const { return m_candidates; }
    const std::set<int>& viewsSeen() const { return m_viewsSeen; }
    // The states from which an ending can be reached.
    std::vector<bool> reachingAnEnding() const;
    bool truncated = false;  // stopped at the state limit

  private:
    void expandNow(Batch& batch, std::size_t first);

    // What the states of a batch lead to, state by state in order.
    bool takeIn(const Batch& batch, std::string& failure);

    // Which room views lead to which, and where a single tap on a room view's button goes.
    void keep(const State& from, const Expansion& e, const Step& step);

  public:
    std::set<std::pair<int, int>> moves;
    std::map<std::pair<int, std::string>, std::set<int>> tapTargets;

  private:
    const std::vector<Spot>& m_spots;
    const SolverOptions& m_options;
    const std::size_t m_batchSize;
    Graph m_graph;
    CloseUps m_closeUps;
    Workers m_workers;
    Candidates m_candidates;
    std::set<int> m_viewsSeen;
    std::vector<bool> m_reachesEnding;  // an exit is tapped in the state itself
    std::vector<std::uint32_t> m_targets;
};

}  // namespace tools::solving
