#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/store/store.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// How long a commit waits for another copy of the game that holds the file. Writes take a
// few milliseconds, so waiting longer would only freeze the frame.
constexpr int kBusyTimeoutMs = 500;

// The files SQLite keeps next to the store; they belong to it and move with it.
constexpr std::array<const char*, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Puts a statement back to its ready state however the scope is left, so no read keeps a
// transaction open between frames.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : m_statement(statement) {}
    ~ResetOnExit() { sqlite3_reset(m_statement); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* m_statement;
};

fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Failures that say nothing about the file's content: another process holds it, the disk is
// full, the player may not read or write there (an existing file that cannot be opened is one:
// SQLite answers CANTOPEN for a file without read permission and for a folder where its -wal
// and -shm cannot be made). Moving the file aside would not help and would hide the player's
// progress, so these are reported and the file is left alone.
bool isEnvironmentFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

struct OpenFailure {
    int code = SQLITE_OK;
    std::string why;
};

std::string describe(sqlite3* db, int code) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(message != nullptr ? message : "unknown error") + " (code " +
           std::to_string(code) + ")";
}

// Runs one statement to the end and keeps the first column of its first row.
int runToEnd(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (first && firstValue != nullptr) {
            const unsigned char* text = sqlite3_column_text(statement.get(), 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every row: the table holds this game's keys only (a few hundred), so one pass over it is
// cheaper than looking each of many keys up.
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
// Fewer keys than this are looked up one by one.
constexpr std::size_t kKeysWorthAPass = 16;

int prepare(sqlite3* db, const char* sql, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Today's name for a file moved aside, next to the original: store.sqlite3.corrupt-20240131-
// 142501, with -2, -3, ... when that name (or one of its sidecars) is already taken.
fs::path asideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const std::string base = file.filename().string() + ".corrupt-" + stamp.data();
    for (int n = 1;; ++n) {
        fs::path candidate = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = pathExists(candidate);
        for (const char* suffix : kSidecarSuffixes) {
            taken = taken || pathExists(withSuffix(candidate, suffix));
        }
        if (!taken) return candidate;
    }
}

// The generation of the last commit, kept in the file's header (user_version), so it is written
// in the same transaction as the values.
int readGeneration(sqlite3* db, std::uint32_t& generation) {
    std::string text;
    const int rc = runToEnd(db, "PRAGMA user_version", &text);
    if (rc == SQLITE_OK)
        generation = static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
    return rc;
}

int writeGeneration(sqlite3* db, std::uint32_t generation) {
    const std::string sql =
        "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(generation));
    return runToEnd(db, sql.c_str(), nullptr);
}

// The owner's lock: the file beside the store, locked for as long as the descriptor is open.
// -1 with `held` when another process (or another backend of this one) has it; -1 without
// when no lock file can be made there, which the store's own open then reports.
int takeOwnerLock(const fs::path& lockFile, bool& held) {
    held = false;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) return fd;
    held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
}

}  // namespace

struct SqliteStoreBackend::Handles {
    // Declared first so it is closed last, after every statement has been finalized.
    DbPtr db;
    StatementPtr select;
    StatementPtr selectAll;  // may be missing: readMany() then reads key by key
    StatementPtr upsert;
    StatementPtr begin;
    StatementPtr commit;
    StatementPtr rollback;

    // Opens the file and readies the statements; nothing when the file cannot serve as a store.
    static std::unique_ptr<Handles> connect(const fs::path& file, Log& log, OpenFailure& failure);
    // Opens the file for reading only, so a store that cannot be written still gives the
    // player's last save; nothing when even that fails. Only the SELECTs are ready.
    static std::unique_ptr<Handles> connectReadOnly(const fs::path& file);
};

std::unique_ptr<SqliteStoreBackend::Handles> SqliteStoreBackend::Handles::connectReadOnly(
    const fs::path& file) {
    // First as any reader; then, for a folder where the -shm cannot be made, as an unchanging
    // file (what the last checkpoint wrote).
    for (const std::string& name : {file.string(), "file:" + file.string() + "?immutable=1"}) {
        auto handles = std::make_unique<Handles>();
        sqlite3* raw = nullptr;
        int rc =
            sqlite3_open_v2(name.c_str(), &raw,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        handles->db.reset(raw);
        if (rc != SQLITE_OK) continue;
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        std::string verdict;
        if (runToEnd(raw, "PRAGMA quick_check", &verdict) != SQLITE_OK || verdict != "ok") continue;
        if (prepare(raw, "SELECT value FROM kv WHERE key = ?1", handles->select) != SQLITE_OK)
            continue;
        prepare(raw, kSelectAll, handles->selectAll);
        return handles;
    }
    return nullptr;
}

std::unique_ptr<SqliteStoreBackend::Handles> SqliteStoreBackend::Handles::connect(
    const fs::path& file, Log& log, OpenFailure& failure) {
    auto handles = std::make_unique<Handles>();
    sqlite3* raw = nullptr;
    // One connection per backend, used from one thread: SQLite's own mutexes are not needed.
    int rc =
        sqlite3_open_v2(file.string().c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    handles->db.reset(raw);  // a handle comes back even when the open failed
    sqlite3* db = raw;
    const auto fail = [&](int code) {
        failure = {code, describe(db, code)};
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Check before anything is written, so a damaged file is moved aside as it was found.
    // Until the check passes, closing must not checkpoint: that would fold the -wal into the
    // damaged file and empty the -wal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string verdict;
    if ((rc = runToEnd(db, "PRAGMA quick_check", &verdict)) != SQLITE_OK) return fail(rc);
    if (verdict != "ok") {
        failure = {SQLITE_CORRUPT, "integrity check failed: " + verdict};
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::string mode;
    if ((rc = runToEnd(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal") {
        // Still durable with a rollback journal and synchronous=FULL, only slower.
        log.info("store: " + file.string() + " cannot use WAL, journal mode is " + mode);
    }
    if ((rc = runToEnd(db, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc);
    if ((rc = runToEnd(db,
                       "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT "
                       "NULL)",
                       nullptr)) != SQLITE_OK) {
        return fail(rc);
    }

    if ((rc = prepare(db, "SELECT value FROM kv WHERE key = ?1", handles->select)) != SQLITE_OK ||
        (rc = prepare(db,
                      "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                      handles->upsert)) != SQLITE_OK ||
        (rc = prepare(db, "BEGIN IMMEDIATE", handles->begin)) != SQLITE_OK ||
        (rc = prepare(db, "COMMIT", handles->commit)) != SQLITE_OK ||
        (rc = prepare(db, "ROLLBACK", handles->rollback)) != SQLITE_OK) {
        return fail(rc);
    }
    prepare(db, kSelectAll, handles->selectAll);
    return handles;
}

namespace {

// Moves the store and its sidecars to `aside`. The sidecars must go too: a stale -wal left
// behind would be replayed into the fresh store.
bool moveAside(const fs::path& file, const fs::path& aside, std::string& why) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        why = "cannot rename " + file.string() + " to " + aside.string() + ": " + ec.message();
        return false;
    }
    for (const char* suffix : kSidecarSuffixes) {
        const fs::path sidecar = withSuffix(file, suffix);
        if (!pathExists(sidecar)) continue;
        fs::rename(sidecar, withSuffix(aside, suffix), ec);
        if (ec) {
            why = "cannot rename " + sidecar.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

SqliteStoreBackend::SqliteStoreBackend(fs::path path, std::unique_ptr<Handles> handles,
                                       StoreHealth health)
    : m_path(std::move(path)), m_handles(std::move(handles)), m_health(std::move(health)) {}

namespace {
// A store file with no bytes at all was made by a first start that ended (killed, or the
// device turned off) before anything reached it: SQLite writes a store's first page when it
// first switches to WAL, before any save. No save was ever in it, unless its -wal holds one.
bool neverWritten(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != 0 || ec) return false;
    const fs::path wal = withSuffix(file, "-wal");
    return !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
}
}  // namespace

SqliteStoreBackend::~SqliteStoreBackend() {
    m_handles.reset();  // the file is closed before another copy may take it over
    if (m_lockFd >= 0) ::close(m_lockFd);
}

std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::open(const fs::path& file, Log& log) {
    int lockFd = -1;
    // The constructor is private, so make_unique cannot reach it; ownership is taken at once.
    const auto adopt = [&file, &lockFd](std::unique_ptr<Handles> handles, StoreHealth health) {
        std::uint32_t generation = 0;
        if (handles && health.keeps) readGeneration(handles->db.get(), generation);
        auto backend = std::unique_ptr<SqliteStoreBackend>(
            new SqliteStoreBackend(file, std::move(handles), std::move(health)));
        backend->m_lockFd = std::exchange(lockFd, -1);
        backend->m_generation = generation;
        return backend;
    };
    // The place cannot be used as it is: leave everything there, read what can be read.
    const auto unusable = [&](const std::string& problem) {
        log.error("store: " + problem + "; progress will not be kept");
        return adopt(pathExists(file) ? Handles::connectReadOnly(file) : nullptr,
                     StoreHealth{false, problem, {}});
    };

    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return unusable("cannot create the folder " + folder.string() + ": " + ec.message());
    }

    // Nothing is checked, moved or written before this copy owns the store: the file may be
    // the save another copy is playing on.
    const fs::path lockFile = withSuffix(file, ".lock");
    bool held = false;
    lockFd = takeOwnerLock(lockFile, held);
    if (held) {
        const std::string problem =
            "the game is open in another window (" + lockFile.string() + " is held)";
        log.error("store: " + problem + "; this window reads the save but keeps nothing");
        StoreHealth health{false, problem, {}, true};
        return adopt(pathExists(file) ? Handles::connectReadOnly(file) : nullptr, health);
    }
    if (lockFd < 0)
        log.info("store: cannot lock " + lockFile.string() + "; going on without the lock");

    // It is opened as the new store it is: there is no save to lose, to set aside or to tell
    // the player of.
    if (neverWritten(file))
        log.info("store: " + file.string() + " was made but never written; starting it");
    OpenFailure failure;
    if (auto handles = Handles::connect(file, log, failure)) return adopt(std::move(handles), {});
    if (!pathExists(file) || (failure.code != SQLITE_CORRUPT && isEnvironmentFailure(failure.code)))
        return unusable("cannot open " + file.string() + ": " + failure.why);

    // The file is there but is not a store we can use: keep it for whoever wants to look at
    // it, and start the player over with an empty store.
    const fs::path aside = asideName(file);
    std::string why;
    if (!moveAside(file, aside, why))
        return unusable(file.string() + " is not a readable store (" + failure.why + ") and " +
                        why);
    log.error("store: " + file.string() + " is not a readable store (" + failure.why +
              "); moved it to " + aside.string() + " and started an empty store");

    OpenFailure fresh;
    if (auto handles = Handles::connect(file, log, fresh))
        return adopt(std::move(handles), StoreHealth{true, failure.why, aside});
    auto backend = unusable("cannot create a new store at " + file.string() + ": " + fresh.why);
    backend->m_health.setAside = aside;
    return backend;
}

std::optional<int> SqliteStoreBackend::read(std::string_view key) {
    if (!m_handles) return std::nullopt;
    sqlite3_stmt* select = m_handles->select.get();
    const ResetOnExit reset(select);
    // A null pointer would bind SQL NULL, which matches no key, not even the empty one.
    const char* text = key.data() != nullptr ? key.data() : "";
    if (sqlite3_bind_text(select, 1, text, static_cast<int>(key.size()), SQLITE_STATIC) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    if (sqlite3_step(select) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int(select, 0);
}

std::vector<std::optional<int>> SqliteStoreBackend::readMany(const std::vector<std::string>& keys) {
    if (!m_handles) return std::vector<std::optional<int>>(keys.size());
    sqlite3_stmt* select = m_handles->selectAll.get();
    if (select == nullptr || keys.size() < kKeysWorthAPass) return StoreBackend::readMany(keys);
    const ResetOnExit reset(select);
    // Where each key asked for first stands.
    std::unordered_map<std::string_view, std::size_t> wanted;
    for (std::size_t i = 0; i < keys.size(); ++i)
        wanted.emplace(keys[i], i);
    std::vector<std::optional<int>> values(keys.size());
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // Only a text key equals the text a single read binds.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string_view key(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (const auto it = wanted.find(key); it != wanted.end())
            values[it->second] = sqlite3_column_int(select, 1);
    }
    // A read that broke off midway (a busy or damaged file) answers as the single reads do.
    if (rc != SQLITE_DONE) {
        sqlite3_reset(select);
        return StoreBackend::readMany(keys);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        values[i] = values[wanted.at(keys[i])];
    return values;
}

bool SqliteStoreBackend::writeBatch(const std::vector<std::pair<std::string, int>>& entries,
                                    std::string& error) {
    if (entries.empty()) return true;
    if (!m_health.keeps) {
        error = "progress cannot be kept: " + m_health.problem;
        return false;
    }
    sqlite3* db = m_handles->db.get();

    const auto failWith = [&](int code) {
        error = describe(db, code);
        // A failed statement inside the transaction may or may not have ended it already.
        if (sqlite3_get_autocommit(db) == 0) {
            const ResetOnExit resetRollback(m_handles->rollback.get());
            sqlite3_step(m_handles->rollback.get());
        }
        return false;
    };

    {
        const ResetOnExit resetBegin(m_handles->begin.get());
        if (const int rc = sqlite3_step(m_handles->begin.get()); rc != SQLITE_DONE) {
            return failWith(rc);
        }
    }
    // A generation this copy did not write: another copy saved since, and this copy's values
    // are older than that save. Refused, so that nothing newer is overwritten unseen.
    std::uint32_t found = 0;
    if (const int rc = readGeneration(db, found); rc != SQLITE_OK) return failWith(rc);
    if (found != m_generation) {
        failWith(SQLITE_OK);
        error = std::string(kOtherCopySaved) + " (the store is at generation " +
                std::to_string(found) + ", this copy read " + std::to_string(m_generation) + ")";
        return false;
    }

    sqlite3_stmt* upsert = m_handles->upsert.get();
    for (const auto& [key, value] : entries) {
        const ResetOnExit resetUpsert(upsert);
        int rc =
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) return failWith(rc);
    }

    if (const int rc = writeGeneration(db, m_generation + 1); rc != SQLITE_OK) return failWith(rc);

    const ResetOnExit resetCommit(m_handles->commit.get());
    if (const int rc = sqlite3_step(m_handles->commit.get()); rc != SQLITE_DONE) {
        return failWith(rc);
    }
    ++m_generation;
    return true;
}

}  // namespace engine
