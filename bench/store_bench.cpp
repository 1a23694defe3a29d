/*
 * Times saves and loads of 256 integer flags through the engine's store and, beside them, similar
 * work done in plain SQLite, so the store's own cost shows as the difference. Fixtures are built
 * outside the timed loop, except in the open-and-load benchmark, where opening is part of what is
 * timed. The load benchmarks first write a save through the store and close it, and the bare
 * reader then opens that same file. In each benchmark the folder is declared first, so it is
 * destroyed last, after the database handles inside it are closed.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/store.hpp"

namespace {

namespace fs = std::filesystem;

// The writers, the readers and the item counts share this number, so the reported rates stay per
// key if it changes.
constexpr int kKeys = 256;

// A save is written to a real file on disk, with its fsyncs, in a folder removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        // mkdtemp overwrites the six X characters in this string's own buffer, so the string must
        // be writable. On failure m_path stays empty and ok() returns false.
        std::string pattern = (fs::temp_directory_path() / "roomescape-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    // A copy would own the same folder, and the first of the two to be destroyed would delete it
    // under the other.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool ok() const { return !m_path.empty(); }
    fs::path file() const { return m_path / "store.sqlite3"; }

  private:
    fs::path m_path;
};

std::vector<std::string> flagKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        char name[16];
        // 7 becomes "flag007": seven characters and a terminator, well inside the 16 bytes.
        std::snprintf(name, sizeof name, "flag%03d", i);
        keys.emplace_back(name);
    }
    return keys;
}

// Every round flips between two value sets, so each save really changes every row.
int valueFor(std::int64_t round, int i) {
    // Key 5 gets 5 on even rounds and -6 on odd ones. The extra -1 matters for key 0, where plain
    // negation would give 0 both times and leave that row unchanged.
    return (round % 2 == 0) ? i : -i - 1;
}

void BM_StoreSave(benchmark::State& state) {
    BenchFolder folder;
    engine::Log log;
    auto backend = engine::SqliteStoreBackend::open(folder.file(), log);
    if (!folder.ok() || !backend) {
        state.SkipWithError("cannot open the store");
        return;
    }
    // The store takes the backend over, so the null check has to come before this move.
    engine::Store store(std::move(backend), log);
    const std::vector<std::string> keys = flagKeys();
    std::int64_t round = 0;
    for (auto _ : state) {
        // One iteration is 256 sets followed by a single commit, so both the store's bookkeeping
        // and the disk write are counted.
        for (int i = 0; i < kKeys; ++i)
            store.setInt(keys[i], valueFor(round, i));
        if (!store.commit()) {
            state.SkipWithError("commit failed");
            break;
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
// Real time, because a thread waiting for the disk uses hardly any CPU time and the default clock
// would hide that wait.
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same transaction written straight with SQLite, with the store's file settings: what the
// store's own layers are measured against.
struct CloseDb {
    // The close_v2 form accepts null and, if statements are still open, puts off the closing until
    // they are finalized. Here the statements are declared after the connection, so they go first
    // anyway.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // SQLite sets the handle to null when the SQL does not compile, so a failure reaches the
    // caller as an empty Statement. The persistent flag tells SQLite that the statement will be
    // kept and reused many times.
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

bool stepDone(sqlite3_stmt* statement) {
    // The result is kept before the reset, which makes the statement ready for its next run
    // whether or not the step succeeded. A statement that returns a row counts as a failure here,
    // so this suits only writes and transaction commands.
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void BM_StoreSaveBareSqlite(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(folder.file().string().c_str(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Takes ownership even if the open failed, because SQLite usually hands back a handle then
    // too, and it must still be closed.
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    // This has to run before the statements are prepared: the upsert does not compile until the
    // table kv exists.
    const bool configured =
        folder.ok() &&
        sqlite3_exec(raw,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    // IMMEDIATE takes the write lock at the start of the transaction instead of at its first
    // write.
    const Statement begin = prepare(raw, "BEGIN IMMEDIATE");
    // The first round inserts the 256 rows and later rounds update them; excluded.value is the
    // value bound to ?2.
    const Statement upsert = prepare(raw,
                                     "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    const Statement commit = prepare(raw, "COMMIT");
    if (!configured || !begin || !upsert || !commit) {
        state.SkipWithError("cannot set up the database");
        return;
    }
    const std::vector<std::string> keys = flagKeys();
    std::int64_t round = 0;
    for (auto _ : state) {
        bool ok = stepDone(begin.get());
        for (int i = 0; ok && i < kKeys; ++i) {
            // SQLITE_STATIC makes SQLite use the key's bytes without copying them, which holds
            // because keys is neither changed nor destroyed while the loop runs.
            sqlite3_bind_text(upsert.get(), 1, keys[i].data(), static_cast<int>(keys[i].size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(upsert.get(), 2, valueFor(round, i));
            ok = stepDone(upsert.get());
        }
        // After a failed step the inner loop stops and COMMIT is not tried; closing the connection
        // then rolls the open transaction back.
        if (!ok || !stepDone(commit.get())) {
            state.SkipWithError("transaction failed");
            break;
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StoreSaveBareSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Writes one full save and closes the store, as a previous session would have left it.
bool writeFullSave(const fs::path& file) {
    engine::Log log;
    auto backend = engine::SqliteStoreBackend::open(file, log);
    if (!backend) return false;
    engine::Store store(std::move(backend), log);
    const std::vector<std::string> keys = flagKeys();
    // Key i holds i, so a complete read adds up to 255 * 256 / 2 = 32640.
    for (int i = 0; i < kKeys; ++i)
        store.setInt(keys[i], i);
    // The result is computed before the store is destroyed, so the commit has finished by the time
    // the file is closed.
    return store.commit();
}

// Reading every flag of a save from an open store: the cached SELECT, one row at a time.
void BM_StoreLoad(benchmark::State& state) {
    BenchFolder folder;
    engine::Log log;
    if (!folder.ok() || !writeFullSave(folder.file())) {
        state.SkipWithError("cannot write the save");
        return;
    }
    engine::Store store(engine::SqliteStoreBackend::open(folder.file(), log), log);
    const std::vector<std::string> keys = flagKeys();
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& key : keys)
            sum += store.getInt(key);
        // Makes the sum count as used; otherwise the optimizer could drop work whose result nobody
        // reads.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMicrosecond);

// The same flags asked for at once, as loading a game does now: one SELECT for all of them.
void BM_StoreLoadAtOnce(benchmark::State& state) {
    BenchFolder folder;
    engine::Log log;
    if (!folder.ok() || !writeFullSave(folder.file())) {
        state.SkipWithError("cannot write the save");
        return;
    }
    engine::Store store(engine::SqliteStoreBackend::open(folder.file(), log), log);
    const std::vector<std::string> keys = flagKeys();
    for (auto _ : state) {
        int sum = 0;
        // The whole key list goes into one call inside the timed loop, so building the query and
        // its results is part of the cost.
        for (int value : store.getInts(keys))
            sum += value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StoreLoadAtOnce)->Unit(benchmark::kMicrosecond);

// The yardstick for both: every row of the table read straight with SQLite in one prepared
// statement, nothing matched against the keys asked for.
void BM_StoreLoadBareSqlite(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok() || !writeFullSave(folder.file())) {
        state.SkipWithError("cannot write the save");
        return;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(folder.file().string().c_str(), &raw,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    const Statement select = prepare(raw, "SELECT key, value FROM kv");
    // Also catches a failed open, since no statement can be prepared on such a connection.
    if (!select) {
        state.SkipWithError("cannot prepare the read");
        return;
    }
    for (auto _ : state) {
        int sum = 0;
        // Columns count from 0, so 1 is the value. The reset afterwards rewinds the statement,
        // letting the next iteration read from the first row again.
        while (sqlite3_step(select.get()) == SQLITE_ROW)
            sum += sqlite3_column_int(select.get(), 1);
        sqlite3_reset(select.get());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_StoreLoadBareSqlite)->Unit(benchmark::kMicrosecond);

// Starting the game: opening the file (with its integrity check) and reading every flag.
void BM_StoreOpenAndLoad(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok() || !writeFullSave(folder.file())) {
        state.SkipWithError("cannot write the save");
        return;
    }
    const std::vector<std::string> keys = flagKeys();
    for (auto _ : state) {
        engine::Log log;
        // The backend lives for one iteration, so closing the file is timed along with opening and
        // reading it.
        auto backend = engine::SqliteStoreBackend::open(folder.file(), log);
        if (!backend) {
            state.SkipWithError("cannot open the store");
            break;
        }
        int sum = 0;
        // The argument picks the way of reading; in both, a key without a value adds 0.
        if (state.range(0) == 0) {
            for (const std::string& key : keys)
                sum += backend->read(key).value_or(0);
        } else {
            for (const auto& value : backend->readMany(keys))
                sum += value.value_or(0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
// 0: key by key, 1: all keys in one query.
BENCHMARK(BM_StoreOpenAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
