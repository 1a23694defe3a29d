// What a save and a load of the game cost when they go through the game's own save loops to
// the real SQLite file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/backends/headless/runner.hpp"
#include "game/register.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"

namespace {

// Fixture that each benchmark builds before its timed loop, so starting the headless engine is not
// measured. The process id in the folder name keeps two runs of the program apart, while
// benchmarks within one run use the same folder in turn.
struct Game {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("roomescape-bench-" + std::to_string(::getpid()));
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessRunner> runner;
    Game() {
        std::filesystem::remove_all(dir);
        game::registerGame(registry);
        engine::RunnerOptions options;
        options.assetsDir = std::string(RE_FIXTURES_DIR) + "/state";
        options.store = dir / "store.sqlite3";
        runner = std::make_unique<engine::HeadlessRunner>(registry, options, nullptr);
        runner->start();
    }
    ~Game() {
        // The runner must go before the folder: members are destroyed only after this body, so the
        // engine would otherwise still be running while its store file is deleted.
        runner.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_GameSave256Flags(benchmark::State& state) {
    Game g;
    auto& e = g.runner->engine();
    auto& flags = e.findFirst<game::FlagManager>()->flags;
    bool v = false;
    for (auto _ : state) {
        v = !v;
        // Indexes 0, 3, up to 255 make 86 flags, and v flips each round, so a save differs from
        // the one before.
        for (int i = 0; i < 256; i += 3)
            flags[i] = v;
        if (!game::saveGameFlags(e)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_GameSave256Flags)->Unit(benchmark::kMicrosecond);

void BM_GameLoad256Flags(benchmark::State& state) {
    Game g;
    auto& e = g.runner->engine();
    // Puts a save in the fresh store before timing starts, so the loads have something to read.
    game::saveGameFlags(e);
    for (auto _ : state)
        game::loadGameFlags(e);
}
BENCHMARK(BM_GameLoad256Flags)->Unit(benchmark::kMicrosecond);

}  // namespace
