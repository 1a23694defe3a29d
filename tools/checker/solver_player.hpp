#pragma once
// One engine with the room loaded, as the search plays it: its buttons, where a finger reaches
// them, and what a tap on each does from any state.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/headless/runner.hpp"
#include "game/items/flag_shown.hpp"
#include "game/rooms/dial_locks.hpp"
#include "game/rooms/views.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"
#include "tools/checker/solver.hpp"
#include "tools/checker/solver_state.hpp"

namespace tools::solving {

// A tap the search may make: a button and where it lies. The same for every player.
struct Spot {
    std::string name;
    int view = 0;      // a room view's button
    int closeUp = -1;  // a close-up's button
    bool global = false;
    std::string moveOp;  // the first operation of Moves it is bound to, if any
    int slot = 0;        // an inventory slot's button: selects or deselects item `slot`
    // What the first binding that ends play does: nothing, the game-over picture, an exit.
    enum class Ends { No, GameOver, Exit } ends = Ends::No;
    // A finger reaches the button where it is offered: over the room, over a close-up.
    bool fingerInRoom = true;
    bool fingerInCloseUp = true;
    // The conditions under which the button is shown (FlagShown on it or on an object it
    // lies in): hidden, it takes no taps.
    std::vector<game::FlagCondition> shownWhen;
    bool shownWith(const Flags& flags) const {
        struct Bits {
            const Flags& f;
            bool operator[](int i) const { return flag(f, i); }
        };
        for (auto& c : shownWhen)
            if (!c.holds(Bits{flags})) return false;
        return true;
    }
};

// A button as one player's engine holds it.
struct Handle {
    engine::GameObject* object = nullptr;
    std::vector<engine::Binding> bindings;
};

// One engine with the room loaded, playing taps from any state. Each thread of the search has
// its own; the engines share only the registry (read) and the close-ups' cache (CloseUps, a
// lock to each shard).
class Player {
  public:
    Player(const std::filesystem::path& assetsDir, engine::Registry& registry)
        : m_runner(registry, options(assetsDir), nullptr) {}

    bool start(std::string& failure);

    const std::vector<Spot>& spots() const { return m_spots; }
    bool hasSlot(int item) const { return m_slotSpot[static_cast<std::size_t>(item)] >= 0; }
    std::uint16_t slotSpot(int item) const {
        return static_cast<std::uint16_t>(m_slotSpot[static_cast<std::size_t>(item)]);
    }

    State read() const {
        State s;
        s.flags = m_flags->flags.words();
        s.view = static_cast<std::int16_t>(game::roomViewAt(m_rooms->localPosition().x));
        s.closeUp = static_cast<std::int16_t>(game::closeUpOrdinalAt(m_items->localPosition().x));
        return s;
    }

    bool offered(const Spot& spot, const State& s) const {
        if (spot.global) return s.closeUp >= 0 ? spot.fingerInCloseUp : spot.fingerInRoom;
        if (s.closeUp >= 0) return spot.closeUp == s.closeUp && spot.fingerInCloseUp;
        return spot.view == s.view && spot.fingerInRoom;
    }

    enum class Outcome { Moved, Ending, GameOver };

    // Taps spot `k` in a state, with `item` selected first when it is not 0. The result is
    // the new state, or an ending / the game-over picture. While `reads` is given, the flags
    // the tap looked at are marked in it.
    Outcome tap(std::size_t k, int item, const State& from, State& to, Flags* reads);

    // Every tap the search tries in a state: each offered spot, as it is and with each item of
    // the inventory selected first. `visit` hears of each outcome with its taps. A tap with an
    // item selected is left out when the same tap without it never looked at that item's
    // selection: it would do exactly the same.
    template <class Visit>
    void tryTaps(const State& s, Visit&& visit) {
        const auto& place = s.closeUp >= 0 ? m_offeredInCloseUp[static_cast<std::size_t>(s.closeUp)]
                                           : m_offeredInView[static_cast<std::size_t>(s.view)];
        for (std::size_t k : place) {
            if (!m_spots[k].shownWith(s.flags)) continue;
            Flags reads{};
            for (int item = 0; item <= 10; ++item) {
                if (item && (!hasSlot(item) || !flag(s.flags, game::item::obtained(item)) ||
                             flag(s.flags, game::item::usedUp(item)) ||
                             !flag(reads, game::item::selected(item))))
                    continue;
                State next;
                auto outcome = tap(k, item, s, next, item ? nullptr : &reads);
                TapRun run;
                if (item) run.spots[static_cast<std::size_t>(run.count++)] = slotSpot(item);
                run.spots[static_cast<std::size_t>(run.count++)] = static_cast<std::uint16_t>(k);
                if (item && outcome == Outcome::Moved &&
                    flag(next.flags, game::item::obtained(item)) &&
                    !flag(next.flags, game::item::usedUp(item)))
                    run.spots[static_cast<std::size_t>(run.count++)] = slotSpot(item);  // put back
                if (outcome != Outcome::Moved || !(next == s)) m_spotUsed[k] = true;
                if (!item && onTap && !m_spots[k].global && outcome == Outcome::Moved)
                    onTap(m_spots[k].name, s.flags, !(next == s));
                visit(outcome, next, run);
            }
        }
    }

    // Taps an exit in a state and plays on until the ending scene has loaded. The room is
    // loaded afresh afterwards, since the exit removes the room's controller.
    std::string playExit(std::size_t k, const State& from);

    const std::vector<bool>& spotUsed() const { return m_spotUsed; }
    std::uint64_t closeUpsSeen = 0;  // close-ups this player searched, as bits of ordinals
    bool keepStates = false;
    std::set<std::pair<Flags, std::int16_t>> closeUpStates;  // kept when keepStates
    SolverOptions::TapHook onTap;

    // Whether each of `names` shows with each set of flags, after one frame with the room
    // as it stands: the pictures that follow flags have had their pass. Each object is shown
    // before its frame, so what an earlier set hid does not carry over.
    std::map<std::string, std::vector<bool>> watch(const std::vector<std::string>& names,
                                                   const std::vector<Flags>& sets);
    // The close-ups this player asked for lately, so the shared table is seldom locked.
    struct Recent {
        State entry;
        const void* exits = nullptr;
    };
    std::array<Recent, 4096> recent{};

  private:
    static engine::RunnerOptions options(const std::filesystem::path& assetsDir);

    // As a new game begins: the loading picture goes, and the first visit's story and how-to
    // windows, where the room has them, are closed by their buttons.
    bool settle(std::string& failure);

    const engine::GameObject* boundTo(std::string_view cls, std::string_view op) const;

    const engine::Binding& slotBinding(int item) const {
        return m_handles[slotSpot(item)].bindings.front();
    }

    // The strips, the flags and the buttons of the room as loaded now.
    bool bind(std::string& failure);
    bool prepare(std::string& failure);
    // Where a button lies and what it does when it ends play.
    Spot describe(const engine::GameObject& o, const std::vector<engine::Binding>& bindings);
    // The conditions that show or hide each button, from the room's FlagShown components; the
    // objects they switch that hold buttons.
    std::vector<engine::GameObject*> followFlags();
    // Whether a finger pressing the button where it shows reaches it: a button outside the
    // canvas, hidden, or under a window or a cover cannot be tapped.
    bool fingerReaches(const engine::GameObject& o) const;
    // Each button is tried once where the search offers it: a room view's on its view, a
    // close-up's on its close-up, the others over the room and over a close-up.
    void checkFingers(const std::vector<engine::GameObject*>& conditional);

    void restore(const State& s);

    // A lock's answer button opens whenever its guarding flag holds.
    template <const game::DialLockSetup& kLock>
    bool openLock(engine::Component* c);
    void openIfGuarded(engine::Component* c);

    // An exit fades to its ending; the ending's name is what the game loads.
    std::string play(const engine::Binding& b, const State& from);

    engine::Engine& engine() { return m_runner.engine(); }
    const engine::Engine& engine() const {
        return const_cast<engine::HeadlessRunner&>(m_runner).engine();
    }

    engine::HeadlessRunner m_runner;
    engine::GameObject* m_rooms = nullptr;
    engine::GameObject* m_items = nullptr;
    game::FlagManager* m_flags = nullptr;
    std::vector<Spot> m_spots;
    std::vector<Handle> m_handles;
    std::array<int, 11> m_slotSpot{};
    std::vector<bool> m_spotUsed;
    std::vector<std::vector<std::size_t>> m_offeredInView;     // by room view, 0 unused
    std::vector<std::vector<std::size_t>> m_offeredInCloseUp;  // by close-up ordinal
    std::map<std::pair<std::string, Flags>, std::string> m_endings;
};

}  // namespace tools::solving
