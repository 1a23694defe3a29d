// The search's threads: a player each, expanding the states of a batch by a shared index.
#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

#include "tools/checker/solver_search.hpp"

namespace tools::solving {

// Turns each tap outcome into steps. Game over leads nowhere and gives none, and neither does a
// tap that ends in the state it began in.
void expand(Player& player, CloseUps& closeUps, const State& s, Expansion& out) {
    out.clear();
    auto add = [&](Step::Kind kind, const State& state, const TapRun& run, const Taps* more,
                   int exitSpot) {
        // The pool's size before the append marks where this step's taps begin: with 5 taps
        // pooled, a run of 2 and 3 more give tapsFrom 5 and tapsCount 5.
        Step step{kind, static_cast<std::uint16_t>(exitSpot < 0 ? 0 : exitSpot),
                  static_cast<std::uint32_t>(out.taps.size()), 0, state};
        run.appendTo(out.taps);
        if (more) out.taps.insert(out.taps.end(), more->begin(), more->end());
        step.tapsCount = static_cast<std::uint32_t>(out.taps.size() - step.tapsFrom);
        out.steps.push_back(step);
    };
    player.tryTaps(s, [&](Player::Outcome outcome, const State& next, const TapRun& run) {
        if (outcome == Player::Outcome::GameOver) return;
        // The step keeps s, where the exit was tapped. An item is put back only after a Moved
        // outcome, so the run's last tap is the exit itself.
        if (outcome == Player::Outcome::Ending)
            return add(Step::Kind::Exit, s, run, nullptr, run.last());
        if (next.closeUp < 0) {
            if (!(next == s)) add(Step::Kind::Reach, next, run, nullptr, -1);
            return;
        }
        // A close-up opened: what the player can do in it, and where closing it leaves them.
        for (const Exit& exit : closeUps.get(player, next)) {
            State room = exit.room;
            // Close-up results are shared between views, so the view it was opened over is filled
            // in before comparing with s.
            if (room.view == kBehind) room.view = next.view;
            if (exit.exitSpot >= 0)
                add(Step::Kind::Exit, room, run, &exit.taps, exit.exitSpot);
            else if (!(room == s))
                add(Step::Kind::Reach, room, run, &exit.taps, -1);
        }
    });
}

std::size_t coresToUse(std::size_t asked) {
    if (asked) return asked;
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, std::min(CPU_COUNT(&set), 16));
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
}

void Batch::take(const Graph& graph, std::size_t from, std::size_t most) {
    first = from;
    states.clear();
    for (std::size_t n = from; n < graph.size() && states.size() < most; ++n)
        states.push_back(graph.state(n));
    // Never shrinks, so the expansions' buffers are reused; entries past states.size() are left
    // over from earlier batches.
    if (out.size() < states.size()) out.resize(states.size());
    next = 0;
}

void Batch::work(Player& player, CloseUps& closeUps) {
    // fetch_add hands each index to one thread, which alone writes out[i], so the results need no
    // lock.
    for (std::size_t i; (i = next.fetch_add(1)) < states.size();)
        expand(player, closeUps, states[i], out[i]);
}

void Workers::start(Batch& batch) {
    // Player 0 stays free for the calling thread, which may take in another batch before finish.
    // The batch has to outlive these threads.
    for (std::size_t t = 1; t < m_players.size(); ++t)
        m_threads.emplace_back([this, &batch, t] { batch.work(*m_players[t], m_closeUps); });
}

void Workers::finish(Batch& batch) {
    batch.work(*m_players[0], m_closeUps);
    join();
}

void Workers::join() {
    for (auto& t : m_threads)
        t.join();
    // Joining a thread twice throws, and the destructor calls join again.
    m_threads.clear();
}

std::vector<std::unique_ptr<Player>> startPlayers(const std::filesystem::path& assetsDir,
                                                  engine::Registry& registry, std::size_t threads,
                                                  std::string& failure) {
    std::vector<std::unique_ptr<Player>> players;
    players.push_back(std::make_unique<Player>(assetsDir, registry));
    if (!players.front()->start(failure)) return {};
    // Sized before the threads start, so each fills its own slot without moving the others. The
    // count must be at least 1, or the first player is dropped.
    players.resize(threads);
    std::vector<std::string> failures(threads);
    std::vector<std::thread> starting;
    for (std::size_t t = 1; t < threads; ++t)
        starting.emplace_back([&, t] {
            players[t] = std::make_unique<Player>(assetsDir, registry);
            players[t]->start(failures[t]);
        });
    for (auto& t : starting)
        t.join();
    // The threads ignore what start returns; a failed start is known by its message, and the
    // lowest-numbered one is passed on.
    for (auto& f : failures)
        if (!f.empty()) {
            failure = f;
            return {};
        }
    return players;
}

}  // namespace tools::solving
