// The room scene as the game ships it: how long it takes to load, and what a steady frame of
// its logic costs (every component's per-frame pass, bindings, slides, delayed calls) and
// allocates.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/alloc_counter.hpp"
#include "engine/backends/headless/runner.hpp"
#include "game/register.hpp"

namespace {

struct Game {
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessRunner> runner;
    Game() {
        game::registerGame(registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        runner = std::make_unique<engine::HeadlessRunner>(registry, options, nullptr);
        runner->start();
    }
};

void BM_RoomSceneLoad(benchmark::State& state) {
    Game g;
    auto& e = g.runner->engine();
    for (auto _ : state) {
        if (!e.loadSceneNow("room1")) state.SkipWithError("room1 does not load");
        e.runPendingStarts();
    }
}
BENCHMARK(BM_RoomSceneLoad)->Unit(benchmark::kMillisecond);

// One frame of the room's logic, after the scene has settled (the story and how-to windows are
// up, as on a first visit; the music and water play).
void BM_RoomSteadyFrame(benchmark::State& state) {
    Game g;
    auto& e = g.runner->engine();
    if (!e.loadSceneNow("room1")) state.SkipWithError("room1 does not load");
    for (int i = 0; i < 240; ++i)
        e.tick(1.0 / 60);
    auto before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        e.tick(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RoomSteadyFrame)->Unit(benchmark::kMicrosecond);

// The same frame with its drawing list, as a backend asks for it every frame: nothing shown
// changes, so the kept list is copied; with `relist`, the yardstick: the list made anew from the
// tree, as when every frame changed something it shows.
void roomFrameWithDrawList(benchmark::State& state, bool relist) {
    Game g;
    auto& e = g.runner->engine();
    if (!e.loadSceneNow("room1")) state.SkipWithError("room1 does not load");
    engine::DrawList list;
    for (int i = 0; i < 240; ++i) {
        e.tick(1.0 / 60);
        e.render(list);
    }
    auto before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        e.tick(1.0 / 60);
        if (relist) engine::noteDrawnChange();
        e.render(list);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["items"] = static_cast<double>(list.items.size());
}
void BM_RoomSteadyFrameWithDrawList(benchmark::State& state) {
    roomFrameWithDrawList(state, false);
}
BENCHMARK(BM_RoomSteadyFrameWithDrawList)->Unit(benchmark::kMicrosecond);
void BM_RoomSteadyFrameWithDrawListListedAfresh(benchmark::State& state) {
    roomFrameWithDrawList(state, true);
}
BENCHMARK(BM_RoomSteadyFrameWithDrawListListedAfresh)->Unit(benchmark::kMicrosecond);

// Both walkthroughs played through the headless runner, a frame's draw list asked for at every
// tick: how often each kept list was made anew, per tick (before the lists were kept, the draw
// items were listed at every tick).
void BM_WalkthroughsListBuilds(benchmark::State& state) {
    std::string scripts[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(std::string(RE_FIXTURES_DIR) + "/../walkthroughs/ending" +
                         std::to_string(i + 1) + ".jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"dump\"") == std::string::npos) scripts[i] += line + "\n";
    }
    double frames = 0, draw = 0, updating = 0, gui = 0;
    for (auto _ : state) {
        for (auto& script : scripts) {
            Game g;
            std::istringstream in(script);
            std::string error;
            if (g.runner->run(in, error) != 0) state.SkipWithError(error.c_str());
            const auto& e = g.runner->engine();
            frames += static_cast<double>(e.frame());
            draw += static_cast<double>(e.listBuilds().drawItems);
            updating += static_cast<double>(e.listBuilds().updating);
            gui += static_cast<double>(e.listBuilds().drawingGui);
        }
    }
    state.counters["ticks"] = frames / static_cast<double>(state.iterations());
    state.counters["draw builds/tick"] = draw / frames;
    state.counters["update builds/tick"] = updating / frames;
    state.counters["gui builds/tick"] = gui / frames;
}
BENCHMARK(BM_WalkthroughsListBuilds)->Unit(benchmark::kMillisecond);

}  // namespace
