#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/async_store.hpp"

namespace {

namespace fs = std::filesystem;

// What a save costs the frame when the desktop's writer thread commits it: the 256 writes and
// the hand-over, against BM_StoreSave (the same save committed on the frame, with its fsync)
// and BM_StoreSaveBareSqlite (the bare transaction) in the same run. The writer's commit
// itself is left out of the timing: it runs beside the frames.
void BM_StoreSaveOnWriterThread(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "roomescape-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    {
        engine::Log log;
        auto sqlite = engine::SqliteStoreBackend::open(folder / "store.sqlite3", log);
        if (!sqlite) {
            state.SkipWithError("cannot open the store");
            return;
        }
        engine::Store store(std::make_unique<engine::AsyncStoreBackend>(std::move(sqlite)), log);
        std::vector<std::string> keys;
        for (int i = 0; i < 256; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "flag%03d", i);
            keys.emplace_back(name);
        }
        std::int64_t round = 0;
        bool failed = false;
        for (auto _ : state) {
            for (int i = 0; i < 256; ++i)
                store.setInt(keys[static_cast<std::size_t>(i)], round % 2 == 0 ? i : -i - 1);
            store.commitThen([&](bool stored) { failed = failed || !stored; });
            store.deliverResults();
            state.PauseTiming();
            store.flush();
            state.ResumeTiming();
            ++round;
        }
        if (failed) state.SkipWithError("a commit failed");
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_StoreSaveOnWriterThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
