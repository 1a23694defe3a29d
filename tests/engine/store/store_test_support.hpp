/*
 * Gives store tests a throw-away folder, whole-file reads and writes, and a look at the kv table
 * that does not go through the store's own code. A test keeps its store file under a TempFolder,
 * then reads its bytes or opens it with openRaw and lists it with rowsOf. RawDb owns the
 * connection and closes it when it goes out of scope. Failed SQLite calls are reported with
 * EXPECT, so the test runs on after them; a folder that cannot be made throws instead.
 */
#pragma once
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace engine::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "roomescape-store-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real name only after this call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder() {
        // With an error_code, a failed removal is ignored; the throwing overload would end the
        // whole test program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same folder when it dies, while the other object still counts on it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// The 256 keys a full save writes.
inline std::string flagKey(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "flag%03d", i);
    return name;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to a store file, straight through SQLite, to see what really is on disk.
struct CloseRaw {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawDb = std::unique_ptr<sqlite3, CloseRaw>;

inline RawDb openRaw(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Ownership comes before the check: SQLite usually hands back a handle even when opening
    // fails, and that one must be closed too.
    RawDb owned(db);
    EXPECT_EQ(rc, SQLITE_OK) << file << ": " << (db ? sqlite3_errmsg(db) : "no handle");
    // If another connection holds a lock, calls retry for up to 2 seconds before they give
    // SQLITE_BUSY.
    if (db != nullptr) sqlite3_busy_timeout(db, 2000);
    return owned;
}

inline void execRaw(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
}

// Every row of the kv table, in key order.
inline std::vector<std::pair<std::string, int>> rowsOf(sqlite3* db) {
    std::vector<std::pair<std::string, int>> rows;
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &raw, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        // SQLite returns a null pointer for a zero-length blob, hence the fallback to an empty
        // string below.
        const auto* key = static_cast<const char*>(sqlite3_column_blob(raw, 0));
        rows.emplace_back(std::string(key ? key : "", sqlite3_column_bytes(raw, 0)),
                          sqlite3_column_int(raw, 1));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    return rows;
}

inline std::vector<std::pair<std::string, int>> rowsOf(const std::filesystem::path& file) {
    // The temporary connection lives until the end of this full expression, so it is open for the
    // whole reading and closed afterwards.
    return rowsOf(openRaw(file).get());
}

}  // namespace engine::testing
