// What the room's rules cost: the three visibility passes that run every frame, and one rule
// operation as a tap runs it. Both must stay far below a frame's budget and never allocate;
// allocations are counted by the replaced global allocation functions of alloc_counter.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/alloc_counter.hpp"
#include "engine/core/platform.hpp"
#include "engine/store/store.hpp"
#include "engine/world/engine.hpp"
#include "game/items/flag_visibility.hpp"
#include "game/register.hpp"
#include "game/rooms/moves.hpp"
#include "game/state/flag_manager.hpp"

namespace {

// Sound that goes nowhere and remembers nothing, so the figures are the game's own.
class NullAudio final : public engine::AudioOutput {
  public:
    int play(const engine::AudioClip&, bool, float) override { return 0; }
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool isPlaying(int) const override { return false; }
};

class NullPlatform final : public engine::Platform {
  public:
    engine::SystemInfo& system() override { return m_system; }
    engine::AudioOutput& audio() override { return m_audio; }
    bool openPage(const std::string&) override { return false; }
    void setFullScreen(bool) override {}
    void quit() override {}

  private:
    engine::SystemInfo m_system;
    NullAudio m_audio;
};

// The rules fixture's room, loaded once, with the trace off (no sink).
class Room {
  public:
    Room()
        : m_store(std::make_unique<engine::MemoryStoreBackend>(), m_log),
          m_engine(registry(), m_platform, m_store, m_log,
                   engine::EngineConfig{std::string(RE_FIXTURES_DIR) + "/rules", "splash"}) {
        if (!m_engine.startFirstScene() || !m_engine.loadSceneNow("room1")) std::abort();
        m_engine.tick(1.0 / 60.0);
    }

    engine::Engine& engine() { return m_engine; }
    game::FlagArray<256>& flags() { return m_engine.findFirst<game::FlagManager>()->flags; }
    void setOnly(std::initializer_list<int> on) {
        flags().clear();
        for (int f : on)
            flags()[f] = true;
    }

  private:
    static engine::Registry& registry() {
        static engine::Registry r = [] {
            engine::Registry made;
            game::registerGame(made);
            return made;
        }();
        return r;
    }
    NullPlatform m_platform;
    engine::Log m_log;
    engine::Store m_store;
    engine::Engine m_engine;
};

Room& room() {
    static Room r;
    return r;
}

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

// A game in its middle: several items in the inventory, some used up, some pictures gone.
void BM_VisibilityPassesPerFrame(benchmark::State& state) {
    auto& r = room();
    r.setOnly({1, 2, 4, 5, 8, 9, 10, 22, 25, 78, 79, 82, 83, 108, 104, 110, 113});
    auto& e = r.engine();
    auto* icons = e.findFirst<game::IconShowDel>();
    auto* pictures = e.findFirst<game::ImageDel>();
    auto* forms = e.findFirst<game::ItemIcon>();
    if (!icons || !pictures || !forms) std::abort();
    std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        icons->update();
        pictures->update();
        forms->update();
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_VisibilityPassesPerFrame);

// One tap on a rule spot, through the operation the scene binds. `on` is the state the tap
// finds. A rule that changes what its own tests read would find nothing to do from the second
// tap on, so the flags in `putBack` are returned to that state before every tap; those few
// flag writes are part of the figure.
void BM_RuleOperation(benchmark::State& state, const char* cls, const char* op,
                      std::initializer_list<int> on, std::initializer_list<int> putBack) {
    auto& r = room();
    r.setOnly(on);
    engine::Component* target = r.engine().findFirst(cls);
    const engine::OpInfo* info = target ? target->classInfo().op(op) : nullptr;
    if (!info) std::abort();
    auto& flags = r.flags();
    auto wasOn = [&](int f) { return std::find(on.begin(), on.end(), f) != on.end(); };
    const engine::OpArg none;
    std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        for (int f : putBack)
            flags[f] = wasOn(f);
        info->call(*target, none);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
}
// Two sounds and a view after two tests.
BENCHMARK_CAPTURE(BM_RuleOperation, LRbox1qiv, "Moves", "LRbox1qiv", {125}, {});
// The last of the five cases of the move with the most cases.
BENCHMARK_CAPTURE(BM_RuleOperation, Idou16qiv_lastCase, "Moves", "Idou16qiv", {104, 105}, {});
// Five tests, a flag, a sound and a close-up.
BENCHMARK_CAPTURE(BM_RuleOperation, Item9use1qiv, "Moves", "Item9use1qiv", {9, 19, 89, 104, 111},
                  {105});
// The longest rule: its first case, seven effects.
BENCHMARK_CAPTURE(BM_RuleOperation, Item9use3qiv, "Moves", "Item9use3qiv", {9, 19, 89, 104, 105},
                  {19, 29, 120, 121});
// A use refused at its first test: nothing happens.
BENCHMARK_CAPTURE(BM_RuleOperation, Item3use1wex_refused, "Moves", "Item3use1wex", {}, {});
// Choosing item 9's close-up: its third form is the third case tried.
BENCHMARK_CAPTURE(BM_RuleOperation, OpenItem9, "MoveAboutItems", "OpenItem9", {9, 19, 89, 104, 105},
                  {});

}  // namespace

BENCHMARK_MAIN();
