/*
 * Finds the ways out of a close-up by trying taps breadth-first, and keeps each answer for later
 * calls. A call looks in the player's own small cache, then in a shared map split into locked
 * shards, and searches only when both miss.
 */
#include "tools/checker/solver_closeups.hpp"

#include <mutex>
#include <set>

namespace tools::solving {

// The view is replaced by kBehind, so one result serves whichever room view lies behind. The
// reference stays good: entries are not erased, and a rehash leaves the Exits behind their
// pointers in place.
const Exits& CloseUps::get(Player& player, State entry) {
    entry.view = kBehind;
    auto hash = hashState(entry);
    auto& recent = player.recent[(hash >> 20) % player.recent.size()];
    if (recent.exits && recent.entry == entry) return *static_cast<const Exits*>(recent.exits);
    auto& shard = m_shards[hash % kShards];
    const Exits* found = nullptr;
    {
        std::shared_lock lock(shard.mutex);
        if (auto it = shard.map.find(entry); it != shard.map.end()) found = it->second.get();
    }
    if (!found) {
        // No lock is held while searching, so two threads may do the same work; try_emplace keeps
        // the first result.
        auto exits = std::make_unique<Exits>(search(player, entry));
        std::unique_lock lock(shard.mutex);
        found = shard.map.try_emplace(entry, std::move(exits)).first->second.get();
    }
    recent = {entry, found};
    return *found;
}

Exits CloseUps::search(Player& player, const State& entry) {
    Exits exits;
    std::set<std::pair<Flags, std::int16_t>> exitSeen;
    State first = entry;
    first.view = kBehind;
    std::vector<std::pair<State, Taps>> subs{{first, {}}};
    std::unordered_map<State, int, StateHash> subSeen{{first, 0}};
    for (std::size_t i = 0; i < subs.size(); ++i) {
        // A copy, since the callback grows subs and a reference could be left dangling.
        const State s = subs[i].first;
        player.closeUpsSeen |= std::uint64_t{1} << s.closeUp;
        if (player.keepStates) player.closeUpStates.insert({s.flags, s.closeUp});
        player.tryTaps(s, [&](Player::Outcome outcome, const State& next, const TapRun& run) {
            auto all = [&] {
                Taps t = subs[i].second;
                run.appendTo(t);
                return t;
            };
            if (outcome == Player::Outcome::GameOver) return;
            if (outcome == Player::Outcome::Ending) {
                exits.push_back({s, all(), run.last()});
                return;
            }
            if (next.closeUp < 0) {
                if (exitSeen.insert({next.flags, next.view}).second)
                    exits.push_back({next, all(), -1});
                return;
            }
            if (subSeen.try_emplace(next, static_cast<int>(subs.size())).second)
                subs.push_back({next, all()});
        });
    }
    return exits;
}

}  // namespace tools::solving
