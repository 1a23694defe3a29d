#include "tools/checker/solver.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/backends/headless/runner.hpp"
#include "engine/widgets.hpp"
#include "game/rooms/dial_locks.hpp"
#include "game/rooms/views.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"

namespace tools {

namespace {

struct State {
    std::array<std::uint64_t, 4> flags{};
    std::int16_t view = 1;
    std::int16_t closeUp = -1;  // ordinal, -1 closed
    friend bool operator==(const State&, const State&) = default;
};

struct StateHash {
    std::size_t operator()(const State& s) const {
        std::size_t h = 1469598103934665603ull;
        auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        for (auto f : s.flags)
            mix(f);
        mix(static_cast<std::uint64_t>(s.view) << 16 | static_cast<std::uint16_t>(s.closeUp));
        return h;
    }
};

// A tap the search may make: a button and where it lies.
struct Spot {
    engine::GameObject* object;
    std::string name;
    int view = 0;      // a room view's button
    int closeUp = -1;  // a close-up's button
    bool global = false;
    int slot = 0;  // an inventory slot's button: selects or deselects item `slot`
    std::vector<engine::Binding> bindings;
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

class Search {
  public:
    Search(engine::HeadlessRunner& runner) : m_runner(runner), m_engine(runner.engine()) {}

    bool prepare(std::string& failure) {
        m_rooms = m_engine.findAnyObject("PanelRooms");
        m_items = m_engine.findAnyObject("PanelItems");
        m_flags = m_engine.findFirst<game::FlagManager>();
        if (!m_rooms || !m_items || !m_flags) {
            failure = "the room scene has no PanelRooms, PanelItems or FlagManager";
            return false;
        }
        m_spots.clear();
        for (auto& o : m_engine.objects()) {
            auto* button = o->getComponent<engine::Button>();
            if (!o->alive() || !button) continue;
            Spot spot;
            spot.object = o.get();
            spot.name = o->name();
            for (auto& b : button->onClick)
                if (isPlay(b) && b.op->name.rfind("PushBotton", 0) != 0) spot.bindings.push_back(b);
            if (spot.bindings.empty()) continue;
            for (auto& b : spot.bindings)
                if (b.target->className() == "ItemWaku" && b.op->name.size() == 10 &&
                    b.op->name.rfind("ITEM", 0) == 0 && b.op->name.ends_with("waku"))
                    spot.slot = std::stoi(b.op->name.substr(4, 2));
            // Which cell of which strip holds the button, if any.
            const engine::GameObject* cell = o.get();
            while (cell->parent() && cell->parent() != m_rooms && cell->parent() != m_items)
                cell = cell->parent();
            if (cell->parent() == m_rooms) {
                spot.view =
                    static_cast<int>(std::lround(cell->localPosition().x / game::kViewWidth)) + 1;
            } else if (cell->parent() == m_items) {
                spot.closeUp =
                    static_cast<int>(std::lround(-cell->localPosition().x / game::kViewWidth));
            } else {
                spot.global = true;
            }
            m_spots.push_back(std::move(spot));
        }
        m_slots.fill(nullptr);
        for (std::size_t k = 0; k < m_spots.size(); ++k) {
            auto& spot = m_spots[k];
            if (spot.slot >= 1 && spot.slot <= 10) {
                m_slots[spot.slot] = &spot.bindings.front();
                m_slotSpot[spot.slot] = static_cast<int>(k);
            }
        }
        return true;
    }

    void restore(const State& s) {
        // Only the flags that differ from what the game holds now are written.
        auto now = packFlags();
        for (int w = 0; w < 4; ++w)
            for (std::uint64_t diff = now[w] ^ s.flags[w]; diff; diff &= diff - 1) {
                int i = w * 64 + std::countr_zero(diff);
                m_flags->flags.set(i, (s.flags[w] >> (i % 64)) & 1);
            }
        m_rooms->setLocalPositionQuiet(game::roomViewPosition(s.view));
        m_items->setLocalPositionQuiet(
            {s.closeUp < 0 ? game::kClosedItemStripX : s.closeUp * game::kViewWidth, 0, 0});
    }

    std::array<std::uint64_t, 4> packFlags() const {
        std::array<std::uint64_t, 4> packed{};
        const auto& values = m_flags->flags.values();
        for (int i = 0; i < 256; ++i)
            packed[i / 64] |= static_cast<std::uint64_t>(values[i]) << (i % 64);
        return packed;
    }

    State read() const {
        State s;
        s.flags = packFlags();
        s.view = static_cast<std::int16_t>(
            std::lround(-m_rooms->localPosition().x / game::kViewWidth) + 1);
        float x = m_items->localPosition().x;
        s.closeUp = x < 0 ? -1 : static_cast<std::int16_t>(std::lround(x / game::kViewWidth));
        return s;
    }

    static bool flag(const State& s, int i) { return (s.flags[i / 64] >> (i % 64)) & 1; }

    const std::vector<Spot>& spots() const { return m_spots; }
    bool hasSlot(int item) const { return m_slots[item] != nullptr; }
    int slotSpot(int item) const { return m_slotSpot[item]; }

    bool offered(const Spot& spot, const State& s) const {
        if (spot.global) return true;
        if (s.closeUp >= 0) return spot.closeUp == s.closeUp;
        return spot.view == s.view;
    }

    // Taps a spot in a state. The result is the new state, or an ending / the game-over
    // picture.
    enum class Outcome { Moved, Ending, GameOver };
    Outcome tap(const Spot& spot, int item, const State& from, State& to, std::string& ending) {
        for (auto& b : spot.bindings) {
            const std::string& op = b.op->name;
            const std::string& cls = b.target->className();
            if (cls == "XobAmime1" && op == "Anime1") return Outcome::GameOver;
            // Which ending an exit leads to is found later, for a few exits only: playing one
            // means a whole fade and loading the room again.
            if (cls == "Moves" && op.rfind("GameEnding", 0) == 0) {
                ending = "exit";
                return Outcome::Ending;
            }
        }
        restore(from);
        if (item) m_slots[item]->invoke();  // select the item, then tap
        for (auto& b : spot.bindings) {
            auto* c = b.target.get();
            if (!c) continue;
            if (isLock(c)) {
                if (b.op->name == "AnswerButton") openIfGuarded(c);
            } else {
                b.invoke();
            }
        }
        // A use that keeps the item leaves it selected: put it back, as a player would before
        // the next move. Selection is then never part of a state.
        if (item && m_flags->flags[10 + item]) m_slots[item]->invoke();
        to = read();
        return Outcome::Moved;
    }

    // Taps an exit in a state and plays on until the ending scene has loaded.
    std::string playExit(const Spot& spot, const State& from) {
        for (auto& b : spot.bindings)
            if (b.target->className() == "Moves" && b.op->name.rfind("GameEnding", 0) == 0)
                return play(b, from);
        return "nothing";
    }

  private:
    // A lock's answer button opens whenever its guarding flag holds.
    template <const game::DialLockSetup& kLock>
    bool openLock(engine::Component* c) {
        auto* lock = dynamic_cast<game::DialLock<kLock>*>(c);
        if (!lock) return false;
        if (m_flags->flags[kLock.guardFlag]) lock->showOpenView();
        return true;
    }
    static bool isLock(engine::Component* c) { return c->className().rfind("Qivbox", 0) == 0; }
    void openIfGuarded(engine::Component* c) {
        openLock<game::kLock1>(c) || openLock<game::kLock2>(c) || openLock<game::kLock3>(c);
    }

    // An exit fades to its ending; the ending's name is what the game loads. The room is
    // loaded afresh afterwards, since the exit removes the room's controller.
    std::string play(const engine::Binding& b, const State& from) {
        auto key = std::make_pair(b.op->name, from.flags);
        if (auto it = m_endings.find(key); it != m_endings.end()) return it->second;
        restore(from);
        b.invoke();
        std::string scene;
        for (int i = 0; i < 600 && scene.empty(); ++i) {
            m_runner.frames(1);
            if (m_engine.sceneName() != "room1") scene = m_engine.sceneName();
        }
        // Let the fade finish brightening the ending before the room comes back.
        for (int i = 0; i < 600; ++i) {
            auto* fader = m_engine.findFirst<game::FadeManager>();
            if (!fader || !fader->fading()) break;
            m_runner.frames(1);
        }
        m_engine.loadSceneNow("room1");
        m_runner.frames(1);
        std::string ignored;
        prepare(ignored);
        m_endings[key] = scene.empty() ? "nothing" : scene;
        return m_endings[key];
    }

    engine::HeadlessRunner& m_runner;
    engine::Engine& m_engine;
    engine::GameObject* m_rooms = nullptr;
    engine::GameObject* m_items = nullptr;
    game::FlagManager* m_flags = nullptr;
    std::vector<Spot> m_spots;
    std::array<const engine::Binding*, 11> m_slots{};
    std::array<int, 11> m_slotSpot{};
    std::map<std::pair<std::string, std::array<std::uint64_t, 4>>, std::string> m_endings;
};

}  // namespace

SolverResult solveRoom(const std::filesystem::path& assetsDir, engine::Registry& registry,
                       const SolverOptions& options) {
    SolverResult result;
    engine::RunnerOptions runnerOptions;
    runnerOptions.assetsDir = assetsDir;
    runnerOptions.scene = "room1";
    engine::HeadlessRunner runner(registry, runnerOptions, nullptr);
    if (!runner.start()) {
        result.failure = "the room scene does not load";
        for (auto& e : runner.engine().log().errors())
            result.failure += "\n" + e;
        return result;
    }
    runner.frames(1);
    Search search(runner);
    if (!search.prepare(result.failure)) return result;

    // A close-up covers the room, so what happens in it does not depend on the view behind:
    // the close-ups are searched once per set of flags and close-up ("view 0" stands for the
    // view behind), and the main search runs over the room views only.
    constexpr std::int16_t kBehind = 0;
    // Taps are kept as indexes of spots and turned into names only for the report.
    using Taps = std::vector<int>;
    struct TapRun {
        std::array<int, 3> spots;
        int count = 0;
    };
    auto append = [](Taps& to, const TapRun& run) {
        to.insert(to.end(), run.spots.begin(), run.spots.begin() + run.count);
    };
    struct Exit {
        State room;  // closeUp -1; view kBehind when the view behind stays
        Taps taps;
        int exitSpot = -1;  // an exit tapped in the close-up, in state `room`
    };
    struct Candidate {
        std::int64_t node;
        Taps taps;
        State at;
        int spot;
    };
    std::vector<Candidate> candidates;  // every exit tap, in search order
    std::map<std::pair<std::array<std::uint64_t, 4>, std::int16_t>, std::vector<Exit>> closeUpMemo;
    std::set<int> viewsSeen;
    std::set<int> closeUpsSeen;
    std::vector<bool> spotUsed(search.spots().size(), false);

    // Every tap the search tries in a state: each offered spot, as it is and with each item of
    // the inventory selected first. `visit` hears of each outcome with its taps.
    auto tryTaps = [&](const State& s, auto&& visit) {
        for (std::size_t k = 0; k < search.spots().size(); ++k) {
            const Spot& spot = search.spots()[k];
            if (spot.slot || !search.offered(spot, s)) continue;
            for (int item = 0; item <= 10; ++item) {
                if (item &&
                    (!search.hasSlot(item) || !Search::flag(s, item) || Search::flag(s, 20 + item)))
                    continue;
                State next;
                std::string ending;
                auto outcome = search.tap(spot, item, s, next, ending);
                TapRun run;
                if (item) run.spots[run.count++] = search.slotSpot(item);
                run.spots[run.count++] = static_cast<int>(k);
                if (item && outcome == Search::Outcome::Moved && Search::flag(next, item) &&
                    !Search::flag(next, 20 + item))
                    run.spots[run.count++] = search.slotSpot(item);  // kept: put back
                if (outcome != Search::Outcome::Moved || !(next == s)) spotUsed[k] = true;
                visit(outcome, next, ending, run);
            }
        }
    };

    auto closeUpWorld = [&](const State& entry) -> const std::vector<Exit>& {
        auto key = std::make_pair(entry.flags, entry.closeUp);
        if (auto it = closeUpMemo.find(key); it != closeUpMemo.end()) return it->second;
        std::vector<Exit> exits;
        std::set<std::pair<std::array<std::uint64_t, 4>, std::int16_t>> exitSeen;
        struct Sub {
            State state;
            Taps taps;
        };
        State first = entry;
        first.view = kBehind;
        std::vector<Sub> subs{{first, {}}};
        std::unordered_map<State, int, StateHash> subSeen{{first, 0}};
        for (std::size_t i = 0; i < subs.size(); ++i) {
            State s = subs[i].state;
            closeUpsSeen.insert(s.closeUp);
            const std::size_t at = i;
            tryTaps(s, [&](Search::Outcome outcome, const State& next, const std::string&,
                           const TapRun& run) {
                auto all = [&] {
                    Taps t = subs[at].taps;
                    append(t, run);
                    return t;
                };
                if (outcome == Search::Outcome::GameOver) return;
                if (outcome == Search::Outcome::Ending) {
                    exits.push_back({s, all(), run.spots[run.count - 1]});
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
        return closeUpMemo[key] = std::move(exits);
    };

    // A new game: every flag false, the view the scene shows first.
    State start = search.read();
    start.flags = {};
    start.closeUp = -1;
    struct Node {
        State state;
        std::int64_t parent;
        Taps taps;  // from the parent
    };
    std::vector<Node> nodes{{start, -1, {}}};
    std::unordered_map<State, std::int64_t, StateHash> seen{{start, 0}};
    std::vector<std::vector<std::int64_t>> reverse(1);
    std::vector<bool> reachesEnding(1, false);
    // Each ending: the first state (fewest taps) it was reached from, and the taps from there.
    std::map<std::string, std::pair<std::int64_t, Taps>> endingAt;

    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes.size() >= options.maxStates) {
            result.truncated = true;
            break;
        }
        const State s = nodes[i].state;
        viewsSeen.insert(s.view);
        auto reach = [&](const State& room, auto&& makeTaps) {
            if (room == s) return;
            auto [it, fresh] = seen.try_emplace(room, static_cast<std::int64_t>(nodes.size()));
            if (fresh) {
                nodes.push_back({room, static_cast<std::int64_t>(i), makeTaps()});
                reverse.emplace_back();
                reachesEnding.push_back(false);
            }
            reverse[it->second].push_back(static_cast<std::int64_t>(i));
        };
        auto ended = [&](Taps taps, const State& at, int spot) {
            reachesEnding[i] = true;
            candidates.push_back({static_cast<std::int64_t>(i), std::move(taps), at, spot});
        };
        tryTaps(s, [&](Search::Outcome outcome, const State& next, const std::string&,
                       const TapRun& run) {
            auto own = [&] {
                Taps t;
                append(t, run);
                return t;
            };
            if (outcome == Search::Outcome::GameOver) return;
            if (outcome == Search::Outcome::Ending)
                return ended(own(), s, run.spots[run.count - 1]);
            if (next.closeUp < 0) return reach(next, own);
            // A close-up opened: what the player can do in it, and where closing it leaves them.
            for (const Exit& exit : closeUpWorld(next)) {
                auto all = [&] {
                    Taps t = own();
                    t.insert(t.end(), exit.taps.begin(), exit.taps.end());
                    return t;
                };
                if (exit.exitSpot >= 0) {
                    State at = exit.room;
                    if (at.view == kBehind) at.view = next.view;
                    ended(all(), at, exit.exitSpot);
                    continue;
                }
                State room = exit.room;
                if (room.view == kBehind) room.view = next.view;
                reach(room, all);
            }
        });
    }
    // The endings behind the exits: the first tap of each exit, then the others in search
    // order, until two endings are known.
    {
        std::vector<std::size_t> order;
        std::set<int> spotsTried;
        for (std::size_t c = 0; c < candidates.size(); ++c)
            if (spotsTried.insert(candidates[c].spot).second) order.push_back(c);
        for (std::size_t c = 0; c < candidates.size() && order.size() < 200; ++c)
            order.push_back(c);
        for (std::size_t c : order) {
            if (endingAt.size() >= 2) break;
            auto& cand = candidates[c];
            auto ending = search.playExit(search.spots()[cand.spot], cand.at);
            if (!endingAt.count(ending)) endingAt[ending] = {cand.node, cand.taps};
        }
    }
    result.ran = true;
    result.states = nodes.size();
    {
        std::set<std::array<std::uint64_t, 4>> distinct;
        for (auto& n : nodes)
            distinct.insert(n.state.flags);
        result.flagStates = distinct.size();
    }

    auto names = [&](std::vector<std::string>& out, const Taps& taps) {
        for (int k : taps)
            out.push_back(search.spots()[k].name);
    };
    auto path = [&](std::int64_t n) {
        std::vector<const Taps*> steps;
        for (; n > 0; n = nodes[n].parent)
            steps.push_back(&nodes[n].taps);
        std::vector<std::string> taps;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            names(taps, **it);
        return taps;
    };
    for (auto& [ending, at] : endingAt) {
        auto taps = path(at.first);
        names(taps, at.second);
        result.endings.emplace_back(ending, std::move(taps));
    }

    // Which states can still reach an ending: walk the taps backwards from the exits.
    std::deque<std::int64_t> queue;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (reachesEnding[i]) queue.push_back(static_cast<std::int64_t>(i));
    while (!queue.empty()) {
        auto n = queue.front();
        queue.pop_front();
        for (auto p : reverse[n])
            if (!reachesEnding[p]) {
                reachesEnding[p] = true;
                queue.push_back(p);
            }
    }
    if (!result.truncated && !endingAt.empty())
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (!reachesEnding[i] && result.deadEnds++ == 0)
                result.deadEndExample = path(static_cast<std::int64_t>(i));

    for (int v = 1; v <= game::kRoomViewCount; ++v)
        if (!viewsSeen.count(v)) result.unreachedViews.push_back(v);
    for (int item = 1, k = 0; item <= 10; ++item)
        for (int v = 1; v <= game::kCloseUpsPerItem[item - 1]; ++v, ++k)
            if (!closeUpsSeen.count(k))
                result.unreachedCloseUps.push_back(game::closeUpName(item, v));
    for (std::size_t k = 0; k < spotUsed.size(); ++k)
        if (!spotUsed[k] && !search.spots()[k].global)
            result.unusedSpots.push_back(search.spots()[k].name);
    return result;
}

}  // namespace tools
