#include "tools/checker/solver.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#ifdef __linux__
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/backends/headless/runner.hpp"
#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"
#include "game/items/flag_shown.hpp"
#include "game/rooms/dial_locks.hpp"
#include "game/rooms/views.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace tools {

namespace {

using Flags = game::FlagArray<256>::Words;

bool flag(const Flags& flags, int i) {
    return (flags[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    return h * 0xbf58476d1ce4e5b9ull;
}

std::uint64_t hashFlags(const Flags& flags) {
    std::uint64_t h = 0x243f6a8885a308d3ull;
    for (auto w : flags)
        h = mix(h, w);
    return h;
}

// (flags, room view, close-up): what the search tells apart.
struct State {
    Flags flags{};
    std::int16_t view = 1;
    std::int16_t closeUp = -1;  // ordinal, -1 closed
    friend bool operator==(const State&, const State&) = default;
};

std::uint64_t hashState(const State& s) {
    return mix(hashFlags(s.flags), static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.view))
                                           << 16 |
                                       static_cast<std::uint16_t>(s.closeUp));
}

struct StateHash {
    std::size_t operator()(const State& s) const { return hashState(s); }
};

// A close-up covers the room, so what happens in it does not depend on the view behind: the
// close-ups are searched once per set of flags and close-up, with "view 0" standing for the
// view behind, and the main search runs over the room views only.
constexpr std::int16_t kBehind = 0;

using Taps = std::vector<std::uint16_t>;  // spots, as indexes; names only in the report

// The taps of one move: an item selected, the spot, the item put back.
struct TapRun {
    std::array<std::uint16_t, 3> spots{};
    int count = 0;
    void appendTo(Taps& to) const { to.insert(to.end(), spots.begin(), spots.begin() + count); }
    std::uint16_t last() const { return spots[static_cast<std::size_t>(count - 1)]; }
};

const char* const kPlayClasses[] = {"Moves",         "ItemWaku",      "MoveAboutItems",
                                    "Qivbox1Answer", "Qivbox2Answer", "Qivbox3Answer",
                                    "XobAmime1"};

bool isPlay(const engine::Binding& b) {
    auto* c = b.target.get();
    if (!c || !b.op) return false;
    for (auto* cls : kPlayClasses)
        if (c->className() == cls) return true;
    return false;
}

bool isLock(const engine::Component* c) {
    return c->className().rfind("Qivbox", 0) == 0;
}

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

    bool start(std::string& failure) {
        if (!m_runner.start()) {
            failure = "the room scene does not load";
            for (auto& e : engine().log().errors())
                failure += "\n" + e;
            return false;
        }
        m_runner.frames(1);
        return settle(failure) && prepare(failure);
    }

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
    Outcome tap(std::size_t k, int item, const State& from, State& to, Flags* reads) {
        const Spot& spot = m_spots[k];
        if (spot.ends == Spot::Ends::GameOver) return Outcome::GameOver;
        // Which ending an exit leads to is found later, for a few exits only: playing one
        // means a whole fade and loading the room again.
        if (spot.ends == Spot::Ends::Exit) return Outcome::Ending;
        restore(from);
        if (item) slotBinding(item).invoke();  // select the item, then tap
        m_flags->flags.recordReads(reads);
        for (auto& b : m_handles[k].bindings) {
            auto* c = b.target.get();
            if (!c) continue;
            if (isLock(c)) {
                if (b.op->name == "AnswerButton") openIfGuarded(c);
            } else {
                b.invoke();
            }
        }
        m_flags->flags.recordReads(nullptr);
        // A use that keeps the item leaves it selected: put it back, as a player would before
        // the next move. Selection is then never part of a state.
        if (item && m_flags->flags[game::item::selected(item)]) slotBinding(item).invoke();
        to = read();
        return Outcome::Moved;
    }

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
    std::string playExit(std::size_t k, const State& from) {
        for (auto& b : m_handles[k].bindings)
            if (b.target->className() == "Moves" && b.op->name.rfind("GameEnding", 0) == 0)
                return play(b, from);
        return "nothing";
    }

    const std::vector<bool>& spotUsed() const { return m_spotUsed; }
    std::uint64_t closeUpsSeen = 0;  // close-ups this player searched, as bits of ordinals
    bool keepStates = false;
    std::set<std::pair<Flags, std::int16_t>> closeUpStates;  // kept when keepStates
    SolverOptions::TapHook onTap;

    // Whether each of `names` shows with each set of flags, after one frame with the room
    // as it stands: the pictures that follow flags have had their pass. Each object is shown
    // before its frame, so what an earlier set hid does not carry over.
    std::map<std::string, std::vector<bool>> watch(const std::vector<std::string>& names,
                                                   const std::vector<Flags>& sets) {
        std::map<std::string, std::vector<bool>> out;
        std::vector<engine::GameObject*> objects;
        for (auto& n : names) {
            objects.push_back(engine().findAnyObject(n));
            out[n].assign(sets.size(), false);
        }
        for (std::size_t i = 0; i < sets.size(); ++i) {
            for (auto* o : objects)
                if (o) o->setActive(true);
            m_flags->flags.assign(sets[i]);
            m_runner.frames(1);
            for (std::size_t k = 0; k < names.size(); ++k)
                out[names[k]][i] = objects[k] && objects[k]->activeInHierarchy();
        }
        return out;
    }
    // The close-ups this player asked for lately, so the shared table is seldom locked.
    struct Recent {
        State entry;
        const void* exits = nullptr;
    };
    std::array<Recent, 4096> recent{};

  private:
    static engine::RunnerOptions options(const std::filesystem::path& assetsDir) {
        engine::RunnerOptions o;
        o.assetsDir = assetsDir;
        o.scene = "room1";
        return o;
    }

    // As a new game begins: the loading picture goes, and the first visit's story and how-to
    // windows, where the room has them, are closed by their buttons.
    bool settle(std::string& failure) {
        m_runner.frames(270);
        for (const char* op : {"CloseStory", "CloseHowtoplay"}) {
            const engine::GameObject* button = boundTo("MovesWindow", op);
            if (!button || !fingerReaches(*button)) continue;
            std::string error;
            if (!m_runner.runLine(R"({"do":"tap","object":")" + button->name() + "\"}", error)) {
                failure = "the room's " + button->name() + " cannot be tapped: " + error;
                return false;
            }
            m_runner.frames(2);
        }
        m_runner.frames(60);
        return true;
    }

    const engine::GameObject* boundTo(std::string_view cls, std::string_view op) const {
        for (auto& o : engine().objects())
            if (auto* button = o->getComponent<engine::Button>(); button && o->alive())
                for (auto& b : button->onClick)
                    if (b.target.get() && b.op && b.target->className() == cls && b.op->name == op)
                        return o.get();
        return nullptr;
    }

    const engine::Binding& slotBinding(int item) const {
        return m_handles[slotSpot(item)].bindings.front();
    }

    // The strips, the flags and the buttons of the room as loaded now.
    bool bind(std::string& failure) {
        m_rooms = engine().findAnyObject("PanelRooms");
        m_items = engine().findAnyObject("PanelItems");
        m_flags = engine().findFirst<game::FlagManager>();
        if (!m_rooms || !m_items || !m_flags) {
            failure = "the room scene has no PanelRooms, PanelItems or FlagManager";
            return false;
        }
        m_handles.clear();
        for (auto& o : engine().objects()) {
            auto* button = o->getComponent<engine::Button>();
            if (!o->alive() || !button) continue;
            Handle handle{o.get(), {}};
            for (auto& b : button->onClick)
                if (isPlay(b) && b.op->name.rfind("PushBotton", 0) != 0)
                    handle.bindings.push_back(b);
            if (!handle.bindings.empty()) m_handles.push_back(std::move(handle));
        }
        return true;
    }

    bool prepare(std::string& failure) {
        if (!bind(failure)) return false;
        m_spots.clear();
        for (auto& handle : m_handles)
            m_spots.push_back(describe(*handle.object, handle.bindings));
        const auto conditional = followFlags();
        m_slotSpot.fill(-1);
        for (std::size_t k = 0; k < m_spots.size(); ++k)
            if (int slot = m_spots[k].slot; slot >= 1 && slot <= 10)
                m_slotSpot[static_cast<std::size_t>(slot)] = static_cast<int>(k);
        checkFingers(conditional);
        // What each place offers, in the order of the buttons.
        m_offeredInView.assign(game::kRoomViewCount + 1, {});
        m_offeredInCloseUp.assign(game::kCloseUpCount, {});
        for (std::size_t k = 0; k < m_spots.size(); ++k) {
            if (m_spots[k].slot) continue;
            State at;
            for (int v = 0; v <= game::kRoomViewCount; ++v) {
                at.view = static_cast<std::int16_t>(v);
                if (offered(m_spots[k], at))
                    m_offeredInView[static_cast<std::size_t>(v)].push_back(k);
            }
            for (int c = 0; c < game::kCloseUpCount; ++c) {
                at.closeUp = static_cast<std::int16_t>(c);
                if (offered(m_spots[k], at))
                    m_offeredInCloseUp[static_cast<std::size_t>(c)].push_back(k);
            }
        }
        m_spotUsed.assign(m_spots.size(), false);
        return true;
    }

    // Where a button lies and what it does when it ends play.
    Spot describe(const engine::GameObject& o, const std::vector<engine::Binding>& bindings) {
        Spot spot;
        spot.name = o.name();
        for (auto& b : bindings) {
            const std::string& op = b.op->name;
            const std::string& cls = b.target->className();
            if (cls == "Moves" && spot.moveOp.empty()) spot.moveOp = op;
            if (cls == "ItemWaku" && op.size() == 10 && op.rfind("ITEM", 0) == 0 &&
                op.ends_with("waku"))
                spot.slot = std::stoi(op.substr(4, 2));
            if (spot.ends != Spot::Ends::No) continue;
            if (cls == "XobAmime1" && op == "Anime1") spot.ends = Spot::Ends::GameOver;
            if (cls == "Moves" && op.rfind("GameEnding", 0) == 0) spot.ends = Spot::Ends::Exit;
        }
        // Which cell of which strip holds the button, if any.
        const engine::GameObject* cell = &o;
        while (cell->parent() && cell->parent() != m_rooms && cell->parent() != m_items)
            cell = cell->parent();
        if (cell->parent() == m_rooms) {
            spot.view = game::roomViewAt(-cell->localPosition().x);
        } else if (cell->parent() == m_items) {
            spot.closeUp = game::closeUpOrdinalAt(-cell->localPosition().x);
        } else {
            spot.global = true;
        }
        return spot;
    }

    // The conditions that show or hide each button, from the room's FlagShown components; the
    // objects they switch that hold buttons.
    std::vector<engine::GameObject*> followFlags() {
        std::map<const engine::GameObject*, std::vector<game::FlagCondition>> conditions;
        for (auto& o : engine().objects()) {
            auto* shown = o->getComponent<game::FlagShown>();
            if (!o->alive() || !shown) continue;
            std::string_view text = shown->conditions;
            for (auto& ref : shown->objects) {
                std::size_t end = text.find(';');
                game::FlagCondition c;
                if (game::FlagCondition::parse(text.substr(0, end), c) && !c.empty())
                    if (auto* object = ref.get()) conditions[object].push_back(std::move(c));
                text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            }
        }
        std::vector<engine::GameObject*> switched;
        for (std::size_t k = 0; k < m_spots.size(); ++k)
            for (const engine::GameObject* o = m_handles[k].object; o; o = o->parent())
                if (auto it = conditions.find(o); it != conditions.end()) {
                    m_spots[k].shownWhen.insert(m_spots[k].shownWhen.end(), it->second.begin(),
                                                it->second.end());
                    switched.push_back(const_cast<engine::GameObject*>(o));
                }
        return switched;
    }

    // Whether a finger pressing the button where it shows reaches it: a button outside the
    // canvas, hidden, or under a window or a cover cannot be tapped.
    bool fingerReaches(const engine::GameObject& o) const {
        auto at = engine::visibleCentre(engine(), o);
        if (!at) return false;
        auto target = engine::pointerTargetAt(engine(), at->x, at->y);
        return target.kind == engine::PointerTarget::Kind::Button && target.object == &o;
    }

    // Each button is tried once where the search offers it: a room view's on its view, a
    // close-up's on its close-up, the others over the room and over a close-up.
    void checkFingers(const std::vector<engine::GameObject*>& conditional) {
        // A button shown only in some states is tried as it shows in them; the next frame
        // hides it again where the flags say so.
        for (auto* o : conditional)
            o->setActive(true);
        State place = read();
        place.flags = m_flags->flags.words();
        for (std::size_t k = 0; k < m_spots.size(); ++k) {
            Spot& spot = m_spots[k];
            const engine::GameObject& o = *m_handles[k].object;
            if (spot.global || spot.closeUp < 0) {
                place.view = static_cast<std::int16_t>(spot.global ? 1 : spot.view);
                place.closeUp = -1;
                restore(place);
                spot.fingerInRoom = fingerReaches(o);
            }
            if (spot.global || spot.closeUp >= 0) {
                place.view = 1;
                place.closeUp = static_cast<std::int16_t>(spot.global ? 0 : spot.closeUp);
                restore(place);
                spot.fingerInCloseUp = fingerReaches(o);
            }
        }
        for (int item = 1; item <= 10; ++item)
            if (hasSlot(item) && !m_spots[slotSpot(item)].fingerInRoom) m_slotSpot[item] = -1;
    }

    void restore(const State& s) {
        m_flags->flags.assign(s.flags);
        m_rooms->setLocalPositionQuiet(game::roomViewPosition(s.view));
        m_items->setLocalPositionQuiet(game::closeUpOrdinalPosition(s.closeUp));
    }

    // A lock's answer button opens whenever its guarding flag holds.
    template <const game::DialLockSetup& kLock>
    bool openLock(engine::Component* c) {
        auto* lock = dynamic_cast<game::DialLock<kLock>*>(c);
        if (!lock) return false;
        if (m_flags->flags[kLock.guardFlag]) lock->showOpenView();
        return true;
    }
    void openIfGuarded(engine::Component* c) {
        openLock<game::kLock1>(c) || openLock<game::kLock2>(c) || openLock<game::kLock3>(c);
    }

    // An exit fades to its ending; the ending's name is what the game loads.
    std::string play(const engine::Binding& b, const State& from) {
        auto key = std::make_pair(b.op->name, from.flags);
        if (auto it = m_endings.find(key); it != m_endings.end()) return it->second;
        restore(from);
        b.invoke();
        std::string scene;
        for (int i = 0; i < 600 && scene.empty(); ++i) {
            m_runner.frames(1);
            if (engine().sceneName() != "room1") scene = engine().sceneName();
        }
        // Let the fade finish brightening the ending before the room comes back.
        for (int i = 0; i < 600; ++i) {
            auto* fader = engine().findFirst<game::FadeManager>();
            if (!fader || !fader->fading()) break;
            m_runner.frames(1);
        }
        engine().loadSceneNow("room1");
        m_runner.frames(1);
        std::string ignored;
        bind(ignored);
        m_endings[key] = scene.empty() ? "nothing" : scene;
        return m_endings[key];
    }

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
    const Exits& get(Player& player, State entry) {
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
            auto exits = std::make_unique<Exits>(search(player, entry));
            std::unique_lock lock(shard.mutex);
            found = shard.map.try_emplace(entry, std::move(exits)).first->second.get();
        }
        recent = {entry, found};
        return *found;
    }

  private:
    // A breadth-first search inside the close-up; its exits in the order it finds them.
    static Exits search(Player& player, const State& entry) {
        Exits exits;
        std::set<std::pair<Flags, std::int16_t>> exitSeen;
        State first = entry;
        first.view = kBehind;
        std::vector<std::pair<State, Taps>> subs{{first, {}}};
        std::unordered_map<State, int, StateHash> subSeen{{first, 0}};
        for (std::size_t i = 0; i < subs.size(); ++i) {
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

    static constexpr std::size_t kShards = 256;
    struct Shard {
        std::shared_mutex mutex;
        std::unordered_map<State, std::unique_ptr<Exits>, StateHash> map;
    };
    std::array<Shard, kShards> m_shards;
};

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
void expand(Player& player, CloseUps& closeUps, const State& s, Expansion& out) {
    out.clear();
    auto add = [&](Step::Kind kind, const State& state, const TapRun& run, const Taps* more,
                   int exitSpot) {
        Step step{kind, static_cast<std::uint16_t>(exitSpot < 0 ? 0 : exitSpot),
                  static_cast<std::uint32_t>(out.taps.size()), 0, state};
        run.appendTo(out.taps);
        if (more) out.taps.insert(out.taps.end(), more->begin(), more->end());
        step.tapsCount = static_cast<std::uint32_t>(out.taps.size() - step.tapsFrom);
        out.steps.push_back(step);
    };
    player.tryTaps(s, [&](Player::Outcome outcome, const State& next, const TapRun& run) {
        if (outcome == Player::Outcome::GameOver) return;
        if (outcome == Player::Outcome::Ending)
            return add(Step::Kind::Exit, s, run, nullptr, run.last());
        if (next.closeUp < 0) {
            if (!(next == s)) add(Step::Kind::Reach, next, run, nullptr, -1);
            return;
        }
        // A close-up opened: what the player can do in it, and where closing it leaves them.
        for (const Exit& exit : closeUps.get(player, next)) {
            State room = exit.room;
            if (room.view == kBehind) room.view = next.view;
            if (exit.exitSpot >= 0)
                add(Step::Kind::Exit, room, run, &exit.taps, exit.exitSpot);
            else if (!(room == s))
                add(Step::Kind::Reach, room, run, &exit.taps, -1);
        }
    });
}

// The states found so far, in the order found, in flat arrays: the breadth-first tree (each
// state's parent and the taps from it) and every move between states. Few sets of flags occur
// (thousands, against a million states), so each set is kept once and a state is a set's
// number and a room view.
class Graph {
  public:
    explicit Graph(std::size_t expected) {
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
                      std::size_t count) {
        std::uint32_t set = flagSet(s.flags);
        std::uint32_t& at = m_byView[set * kViews + static_cast<std::size_t>(s.view)];
        if (at != kNone) return at;
        at = static_cast<std::uint32_t>(m_nodes.size());
        m_nodes.push_back(set << kViewBits | static_cast<std::uint32_t>(s.view));
        m_parent.push_back(parent);
        m_taps.insert(m_taps.end(), taps, taps + count);
        m_tapsAt.push_back(static_cast<std::uint32_t>(m_taps.size()));
        return at;
    }

    // The moves out of the next state in order, given once each.
    void addEdges(std::vector<std::uint32_t>& targets) {
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        m_edges.insert(m_edges.end(), targets.begin(), targets.end());
        m_edgesAt.push_back(static_cast<std::uint32_t>(m_edges.size()));
    }

    // The search is over: what only finding states needed goes.
    void finish() {
        std::vector<std::uint32_t>().swap(m_byView);
        std::vector<std::uint32_t>().swap(m_flagSlots);
    }

    // The taps from the new game to state n.
    Taps path(std::size_t n) const {
        std::vector<std::size_t> chain;
        for (; n > 0; n = m_parent[n])
            chain.push_back(n);
        Taps taps;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            taps.insert(taps.end(), m_taps.begin() + m_tapsAt[*it],
                        m_taps.begin() + m_tapsAt[*it + 1]);
        return taps;
    }

    // Marks every state from which one of the marked states can be reached, walking the
    // moves backwards.
    void markPredecessors(std::vector<bool>& marked) const {
        std::size_t expanded = m_edgesAt.size() - 1;
        // The moves into each state: from[at[t] .. at[t + 1]).
        std::vector<std::uint32_t> at(m_nodes.size() + 1, 0), from(m_edges.size());
        for (auto t : m_edges)
            ++at[t];
        for (std::size_t i = 1; i < at.size(); ++i)
            at[i] += at[i - 1];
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

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::size_t kViews = game::kRoomViewCount + 1;

    // A state: its set of m_flagSets above its view (a million states, 4 bytes each).
    static constexpr int kViewBits = 7;
    static constexpr std::uint32_t kViewMask = (1u << kViewBits) - 1;
    static_assert(game::kRoomViewCount <= kViewMask);

    std::uint32_t flagSet(const Flags& flags) {
        std::size_t mask = m_flagSlots.size() - 1;
        std::size_t i = hashFlags(flags) & mask;
        for (; m_flagSlots[i] != kNone; i = (i + 1) & mask)
            if (m_flagSets[m_flagSlots[i]] == flags) return m_flagSlots[i];
        auto set = static_cast<std::uint32_t>(m_flagSets.size());
        m_flagSlots[i] = set;
        m_flagSets.push_back(flags);
        m_byView.resize(m_byView.size() + kViews, kNone);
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

std::size_t coresToUse(std::size_t asked) {
    if (asked) return asked;
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, std::min(CPU_COUNT(&set), 16));
#endif
    return std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
}

// A run of known states, copied out of the graph, and what each leads to.
struct Batch {
    std::size_t first = 0;
    std::vector<State> states;
    std::vector<Expansion> out;
    std::atomic<std::size_t> next{0};

    // The states from `from` on, at most `most` of them.
    void take(const Graph& graph, std::size_t from, std::size_t most) {
        first = from;
        states.clear();
        for (std::size_t n = from; n < graph.size() && states.size() < most; ++n)
            states.push_back(graph.state(n));
        if (out.size() < states.size()) out.resize(states.size());
        next = 0;
    }
    // Expands states until none is left; any number of threads may share the work.
    void work(Player& player, CloseUps& closeUps) {
        for (std::size_t i; (i = next.fetch_add(1)) < states.size();)
            expand(player, closeUps, states[i], out[i]);
    }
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
    void start(Batch& batch) {
        for (std::size_t t = 1; t < m_players.size(); ++t)
            m_threads.emplace_back([this, &batch, t] { batch.work(*m_players[t], m_closeUps); });
    }
    // The first player joins in; back when the batch is done.
    void finish(Batch& batch) {
        batch.work(*m_players[0], m_closeUps);
        join();
    }

  private:
    void join() {
        for (auto& t : m_threads)
            t.join();
        m_threads.clear();
    }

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
    void add(std::uint32_t node, const Expansion& e, const Step& step) {
        bool firstOfSpot = m_spots.insert(step.exitSpot).second;
        if (!firstOfSpot && m_seen >= kKept) {
            ++m_seen;
            return;
        }
        Taps taps(e.taps.begin() + step.tapsFrom, e.taps.begin() + step.tapsFrom + step.tapsCount);
        m_list.push_back({m_seen++, {node, std::move(taps), step.state, step.exitSpot}});
        m_firstOfSpot.push_back(firstOfSpot);
    }

    // In the order they are played.
    std::vector<const Candidate*> order() const {
        std::vector<const Candidate*> out;
        for (std::size_t c = 0; c < m_list.size(); ++c)
            if (m_firstOfSpot[c]) out.push_back(&m_list[c].second);
        for (std::size_t c = 0; c < m_list.size() && out.size() < kKept; ++c)
            if (m_list[c].first < kKept) out.push_back(&m_list[c].second);
        return out;
    }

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
                                                  std::string& failure) {
    std::vector<std::unique_ptr<Player>> players;
    players.push_back(std::make_unique<Player>(assetsDir, registry));
    if (!players.front()->start(failure)) return {};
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
    for (auto& f : failures)
        if (!f.empty()) {
            failure = f;
            return {};
        }
    return players;
}

// The breadth-first search over the room's states, from a new game.
class RoomSearch {
  public:
    RoomSearch(std::vector<std::unique_ptr<Player>>& players, const SolverOptions& options)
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

    // A batch of known states at a time; the states a batch finds are numbered in the order
    // the taps were tried, as one thread would. False, with the reason, when a state cannot
    // be kept.
    bool run(std::string& failure) {
        Batch now, ahead;
        expandNow(now, 0);
        while (!now.states.empty()) {
            ahead.take(m_graph, now.first + now.states.size(), m_batchSize);
            m_workers.start(ahead);
            bool kept = takeIn(now, failure);
            m_workers.finish(ahead);
            if (!kept) return false;
            if (truncated) break;
            std::swap(now.first, ahead.first);
            std::swap(now.states, ahead.states);
            std::swap(now.out, ahead.out);
            // The batch ahead was taken before the last one was in: take up what it found.
            if (now.states.empty()) expandNow(now, now.first);
        }
        m_reachesEnding.resize(m_graph.size(), false);
        m_graph.finish();
        return true;
    }

    const Graph& graph() const { return m_graph; }
    const Candidates& candidates() const { return m_candidates; }
    const std::set<int>& viewsSeen() const { return m_viewsSeen; }
    // The states from which an ending can be reached.
    std::vector<bool> reachingAnEnding() const {
        auto marked = m_reachesEnding;
        m_graph.markPredecessors(marked);
        return marked;
    }
    bool truncated = false;  // stopped at the state limit

  private:
    void expandNow(Batch& batch, std::size_t first) {
        batch.take(m_graph, first, m_batchSize);
        m_workers.start(batch);
        m_workers.finish(batch);
    }

    // What the states of a batch lead to, state by state in order.
    bool takeIn(const Batch& batch, std::string& failure) {
        for (std::size_t b = 0; b < batch.states.size(); ++b) {
            std::size_t n = batch.first + b;
            if (m_graph.size() >= m_options.maxStates ||
                m_graph.flagSets() >= Graph::kMaxFlagSets) {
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
            m_graph.addEdges(m_targets);
        }
        return true;
    }

    // Which room views lead to which, and where a single tap on a room view's button goes.
    void keep(const State& from, const Expansion& e, const Step& step) {
        if (from.view != step.state.view) moves.insert({from.view, step.state.view});
        if (step.tapsCount != 1) return;
        const Spot& spot = m_spots[e.taps[step.tapsFrom]];
        if (spot.view == from.view && !spot.moveOp.empty())
            tapTargets[{from.view, spot.moveOp}].insert(step.state.view);
    }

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

// The endings behind the exits, played until two endings are known. Each ending: the first
// state (fewest taps) it was reached from, and the taps from there.
std::map<std::string, std::pair<std::uint32_t, Taps>> playEndings(Player& player,
                                                                  const Candidates& candidates) {
    std::map<std::string, std::pair<std::uint32_t, Taps>> endingAt;
    for (const Candidate* cand : candidates.order()) {
        if (endingAt.size() >= 2) break;
        auto ending = player.playExit(static_cast<std::size_t>(cand->spot), cand->at);
        if (!endingAt.count(ending)) endingAt[ending] = {cand->node, cand->taps};
    }
    return endingAt;
}

// What the players never showed, used or could reach.
void reportUnseen(const std::vector<std::unique_ptr<Player>>& players,
                  const std::set<int>& viewsSeen, SolverResult& result) {
    const auto& spots = players.front()->spots();
    std::uint64_t closeUpsSeen = 0;
    std::vector<bool> spotUsed(spots.size(), false);
    for (auto& p : players) {
        closeUpsSeen |= p->closeUpsSeen;
        for (std::size_t k = 0; k < spots.size(); ++k)
            if (p->spotUsed()[k]) spotUsed[k] = true;
    }
    for (int v = 1; v <= game::kRoomViewCount; ++v)
        if (!viewsSeen.count(v)) result.unreachedViews.push_back(v);
    for (int item = 1, k = 0; item <= 10; ++item)
        for (int v = 1; v <= game::kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++v, ++k)
            if (!((closeUpsSeen >> k) & 1))
                result.unreachedCloseUps.push_back(game::closeUpName(item, v));
    for (std::size_t k = 0; k < spotUsed.size(); ++k)
        if (!spotUsed[k] && !spots[k].global) result.unusedSpots.push_back(spots[k].name);
    for (const Spot& spot : spots) {
        bool reached = spot.global         ? spot.fingerInRoom && spot.fingerInCloseUp
                       : spot.closeUp >= 0 ? spot.fingerInCloseUp
                                           : spot.fingerInRoom;
        if (!reached) result.unreachableSpots.push_back(spot.name);
    }
}

std::string closeUpNameOf(int ordinal) {
    for (int item = 1, k = 0; item <= 10; ++item)
        for (int v = 1; v <= game::kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++v, ++k)
            if (k == ordinal) return game::closeUpName(item, v);
    return {};
}

// The states the search reached, for the checks that judge each of them.
void keepStates(std::vector<std::unique_ptr<Player>>& players, RoomSearch& search,
                const Graph& graph, const SolverOptions& options, ReachedStates& out) {
    out.flagSets.assign(graph.allFlagSets().begin(), graph.allFlagSets().end());
    std::map<Flags, std::uint32_t> index;
    for (std::uint32_t i = 0; i < out.flagSets.size(); ++i)
        index[out.flagSets[i]] = i;
    for (std::size_t n = 0; n < graph.size(); ++n)
        out.byView[graph.viewOf(n)].push_back(graph.flagSetOf(n));
    for (auto& [view, sets] : out.byView) {
        std::sort(sets.begin(), sets.end());
        sets.erase(std::unique(sets.begin(), sets.end()), sets.end());
    }
    std::set<std::pair<std::string, std::uint32_t>> closeUps;
    for (auto& p : players)
        for (auto& [flags, ordinal] : p->closeUpStates) {
            auto [it, added] = index.try_emplace(flags, out.flagSets.size());
            if (added) out.flagSets.push_back(flags);
            closeUps.insert({closeUpNameOf(ordinal), it->second});
        }
    for (auto& [name, set] : closeUps)
        out.byCloseUp[name].push_back(set);
    out.moves = std::move(search.moves);
    out.tapTargets = std::move(search.tapTargets);
    if (!options.watch.empty()) out.shown = players.front()->watch(options.watch, out.flagSets);
}

}  // namespace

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
    auto names = [&](std::vector<std::string>& out, const Taps& taps) {
        for (int k : taps)
            out.push_back(spots[static_cast<std::size_t>(k)].name);
    };
    for (auto& [ending, at] : endingAt) {
        std::vector<std::string> taps;
        names(taps, graph.path(at.first));
        names(taps, at.second);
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
    // Which states can still reach an ending: walk the moves backwards from the exits.
    if (!result.truncated && !endingAt.empty()) {
        auto reaching = search.reachingAnEnding();
        for (std::size_t n = 0; n < graph.size(); ++n)
            if (!reaching[n] && result.deadEnds++ == 0) names(result.deadEndExample, graph.path(n));
    }
    // Each goal: walk the moves backwards from the states that reach it.
    for (const auto& goal : options.goals) {
        SolverResult::GoalResult g{goal.name, 0, {}};
        if (!result.truncated && goal.from && goal.to) {
            std::vector<bool> reaching(graph.size(), false);
            for (std::size_t n = 0; n < graph.size(); ++n)
                reaching[n] = goal.to(graph.state(n).flags);
            graph.markPredecessors(reaching);
            for (std::size_t n = 0; n < graph.size(); ++n)
                if (!reaching[n] && goal.from(graph.state(n).flags) && g.stuck++ == 0)
                    names(g.stuckExample, graph.path(n));
        }
        result.goals.push_back(std::move(g));
    }
    if (options.keepStates) keepStates(players, search, graph, options, result.reached);
    return result;
}

}  // namespace tools
