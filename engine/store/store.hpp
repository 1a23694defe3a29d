#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

// Whether what the player does is kept, as the game must tell them. A backend that could not
// open its place still serves (reads give what could be read, every write fails), so the game
// plays on and says so instead of stopping or pretending.
struct StoreHealth {
    bool keeps = true;               // false: the place could not be opened for writing
    std::string problem;             // why not, in the log's words
    std::filesystem::path setAside;  // where an unreadable store was moved, empty if none
    bool otherCopy = false;          // another copy of the game holds the store
};

// How a backend's error begins when it refuses a save because another copy of the game saved
// to the store after this one read it: writing would silently undo that copy's progress.
inline constexpr std::string_view kOtherCopySaved =
    "another copy of the game saved to the store since this one read it";

// Where the integers end up: a file on the desktop, memory in tests, the browser's storage.
// A backend never throws; it reports failures through its results.
class StoreBackend {
  public:
    virtual ~StoreBackend() = default;
    virtual StoreHealth health() const { return {}; }
    // The stored value of a key, nothing when the key was never written or cannot be read.
    virtual std::optional<int> read(std::string_view key) = 0;
    // The stored values of several keys, in their order, as read() gives each; a backend
    // that can answers them all in one query.
    virtual std::vector<std::optional<int>> readMany(const std::vector<std::string>& keys);
    // Writes every entry in one all-or-nothing transaction, in the given order. On failure
    // nothing of the batch is stored, the previous values stay intact and the text says why.
    virtual bool writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                            std::string& error) = 0;

    // Hands a batch over and tells `done` of the result, as writeBatch would. A backend that
    // writes at once (every one but the writer thread's) calls `done` before returning; one
    // that writes elsewhere calls it from deliver(), on the thread that calls deliver().
    using Written = std::function<void(bool stored, const std::string& error)>;
    virtual void writeBatchThen(std::vector<std::pair<std::string, int>> entries, Written done) {
        std::string error;
        bool stored = writeBatch(entries, error);
        done(stored, error);
    }
    // Tells the batches finished since of their results.
    virtual void deliver() {}
    // Waits until every batch handed over is stored or has failed, then delivers.
    virtual void flush() {}
};

// Keeps everything in memory: the default of headless runs and of tests that need no file.
class MemoryStoreBackend final : public StoreBackend {
  public:
    std::optional<int> read(std::string_view key) override;
    bool writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                    std::string& error) override;
    // Makes the next writes fail, to test how the game reports a failed save.
    void setFailing(bool failing) { m_failing = failing; }

  private:
    std::unordered_map<std::string, int> m_values;
    bool m_failing = false;
};

// An SQLite file with one table `kv(key TEXT PRIMARY KEY, value INTEGER)`, in WAL mode with
// synchronous=FULL, so a commit that returned true survives a crash, a kill and a power loss.
//
// One copy of the game owns the file: the backend holds an exclusive lock on the file beside it
// ("store.sqlite3.lock") while it lives; the system lets go of it when the process ends, however
// it ends. A second copy reads the save but keeps nothing, and says why (health().otherCopy).
// Beneath the lock, every commit carries a generation number (the file's user_version): a copy
// whose commit finds a generation it did not write itself refuses to write, as kOtherCopySaved.
class SqliteStoreBackend final : public StoreBackend {
  public:
    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    // Opens or creates the file (and its folder). A file of no bytes, which a first start that
    // was killed leaves, is no save and is opened as a new store. Only a file that is damaged
    // (not a store, failing its integrity check) is renamed aside, never deleted, with an error
    // naming both paths in the log and health().setAside; an empty store takes its place.
    // When the place cannot be used for another reason (no permission, a read-only folder, a
    // full disk, another copy of the game holding it, a file where the folder should be), the
    // file is left as it is, read as far as it can be read, every write fails, and health()
    // says why. Always returns a backend.
    static std::unique_ptr<SqliteStoreBackend> open(const std::filesystem::path& file, Log& log);

    StoreHealth health() const override { return m_health; }

    std::optional<int> read(std::string_view key) override;
    // Many keys in one pass over the table, a few one by one.
    std::vector<std::optional<int>> readMany(const std::vector<std::string>& keys) override;
    bool writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                    std::string& error) override;

    const std::filesystem::path& path() const { return m_path; }

  private:
    struct Handles;
    SqliteStoreBackend(std::filesystem::path path, std::unique_ptr<Handles> handles,
                       StoreHealth health);
    std::filesystem::path m_path;
    std::unique_ptr<Handles> m_handles;  // nothing when not even reading was possible
    StoreHealth m_health;
    int m_lockFd = -1;               // the owner's lock, held until the backend goes
    std::uint32_t m_generation = 0;  // the generation this copy read or last wrote
};

// The store the game sees: integers by string key, 0 for a missing key. Writes wait until
// commit(), which sends them to the backend as one transaction; the engine commits whatever
// is still waiting at the end of each frame, and a save procedure commits its own batch at
// once so that it learns whether the save reached the store.
class Store final {
  public:
    // Told of every write and of every commit that reached the backend (the trace).
    struct Observer {
        std::function<void(std::string_view key, int value)> onWrite;
        std::function<void(std::size_t keys)> onCommit;
    };

    Store(std::unique_ptr<StoreBackend> backend, Log& log);

    int getInt(std::string_view key) const;
    // getInt() of every key, in their order, read from the backend at once (loading a game).
    std::vector<int> getInts(const std::vector<std::string>& keys) const;
    // Whether the key was ever written (or waits to be).
    bool has(std::string_view key) const;
    void setInt(std::string_view key, int value);
    bool hasPending() const { return !m_pending.empty(); }
    // Sends the waiting writes as one transaction. True when they are stored (or when nothing
    // was waiting). On failure the error is logged, the writes stay waiting (nothing lost) and
    // the previous stored values are untouched.
    bool commit();
    // Hands the waiting writes over as one transaction without waiting for it; `done` (may be
    // empty) hears whether they were stored: at once when the backend writes at once, else
    // from deliverResults() on a later frame. A failure is logged and its writes wait again,
    // as with commit(), except those written anew since or carried by a later batch.
    void commitThen(std::function<void(bool stored)> done);
    // The end-of-frame commit: only when writes arrived since the last attempt, so a store
    // that keeps failing is not retried (and logged) every frame. It does not wait for a
    // backend that writes on a thread of its own.
    void commitIfChanged();
    // Results of commits handed over, delivered on the calling (frame) thread.
    void deliverResults() { m_backend->deliver(); }
    // Waits until everything handed over is stored or has failed (quitting, pausing).
    void flush() { m_backend->flush(); }

    void setObserver(Observer observer) { m_observer = std::move(observer); }
    // False when progress is not being kept: the backend could not open its place, or the
    // last commit failed (until one succeeds).
    bool keeping() const { return m_backend->health().keeps && !m_lastCommitFailed; }
    // True when another copy of the game holds the store, or saved to it since this one read it:
    // from then on this copy keeps nothing, so that it never undoes that copy's progress.
    bool otherCopy() const { return m_otherCopy || m_backend->health().otherCopy; }
    StoreHealth health() const { return m_backend->health(); }
    StoreBackend& backend() { return *m_backend; }

  private:
    std::unique_ptr<StoreBackend> m_backend;
    Log& m_log;
    std::vector<std::pair<std::string, int>> m_pending;
    std::unordered_map<std::string, std::size_t> m_pendingIndex;
    bool m_changedSinceAttempt = false;
    bool m_lastCommitFailed = false;
    bool m_otherCopy = false;
    Observer m_observer;
    // Each batch handed over is numbered; a key maps to the last batch that carried it while
    // that batch's result is not known. A failed batch puts a write back only where it was the
    // last to carry the key: a later batch holds a newer value, which must not be undone.
    std::uint64_t m_lastBatch = 0;
    std::unordered_map<std::string, std::uint64_t> m_carriedBy;
    std::uint64_t handOver(const std::vector<std::pair<std::string, int>>& batch);
    // Whether `batch` was the last to carry `key`; forgets the key when it was.
    bool lastToCarry(const std::string& key, std::uint64_t batch);
};

// The store file a desktop player's progress lives in: $XDG_DATA_HOME/roomescape/store.sqlite3,
// or ~/.local/share/roomescape/store.sqlite3 when XDG_DATA_HOME is not set.
std::filesystem::path defaultStorePath();

}  // namespace engine
