/*
 * Runs the SQLite store through cycles of opening, writing, committing and reopening on real files
 * in a temporary folder, and checks the outcome both through the store and through a separate raw
 * connection. Written values wait in the store and are read back from there until a commit hands
 * them to the backend, which answers from the file. One path and one log serve every open within a
 * test, so the expected error counts add up across opens. Scopes and resets matter throughout: a
 * store still open makes the next one a second copy that cannot save.
 */
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/store.hpp"
#include "tests/engine/store/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using testing::execRaw;
using testing::flagKey;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::openRaw;
using testing::readBytes;
using testing::rowsOf;
using ::testing::StartsWith;
using testing::writeBytes;

using Rows = std::vector<std::pair<std::string, int>>;

// Takes a plain function pointer, so the lambdas passed in must capture nothing. The rows double
// as input for write and as the expected result of rowsOf, which is why their order matters.
Rows fullSave(int (*valueOf)(int)) {
    Rows rows;
    for (int i = 0; i < 256; ++i)
        rows.emplace_back(flagKey(i), valueOf(i));
    return rows;  // flag000..flag255 is already key order
}

// Only queues the values in the store; the file stays as it was until the caller commits.
void write(Store& store, const Rows& rows) {
    for (const auto& [key, value] : rows)
        store.setInt(key, value);
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    // Null comes back only when the backend could not be made at all. A store that opens but
    // cannot save is still returned, so tests look at keeping() or health() to tell the two apart.
    std::unique_ptr<Store> openStore() {
        auto backend = SqliteStoreBackend::open(m_file, m_log);
        if (!backend) return nullptr;
        return std::make_unique<Store>(std::move(backend), m_log);
    }

    // Names in the store's folder that were moved aside.
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_file.parent_path())) {
            const std::string name = entry.path().filename().string();
            // The -wal and -shm companions can be set aside along with their store. Counting them
            // would make one damaged store look like two or three.
            const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("store.sqlite3.corrupt-") && !sidecar) {
                found.push_back(entry.path());
            }
        }
        // A directory iterator promises no order, so the names are sorted to make the result
        // repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Declared before m_file, whose initialiser uses it, and destroyed after it. The two folders
    // below it are not created here: a test either makes them itself or leaves that to opening the
    // store.
    testing::TempFolder m_folder;
    fs::path m_file = m_folder.path() / "saves" / "progress" / "store.sqlite3";
    Log m_log;
};

TEST_F(SqliteStoreTest, FullSaveInOneCommitIsOnDiskAfterReopening) {
    // The values run from -77777 to 177223, so negative numbers and numbers beyond 16 bits both
    // make the trip through the file.
    const Rows saved = fullSave([](int i) { return i * 1000 - 77777; });
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        std::vector<std::size_t> commits;
        // The second callback receives the number of keys in a commit. A single entry of 256 shows
        // that the save went out as one batch and not key by key.
        store->setObserver({nullptr, [&](std::size_t keys) { commits.push_back(keys); }});
        write(*store, saved);
        // Read before the commit, so the -35777 comes from the waiting writes and not from the
        // file.
        EXPECT_EQ(store->getInt("flag042"), 42 * 1000 - 77777);
        ASSERT_TRUE(store->commit());
        EXPECT_THAT(commits, ::testing::ElementsAre(256u));
    }

    EXPECT_THAT(rowsOf(m_file), ElementsAreArray(saved));

    auto reopened = openStore();
    ASSERT_TRUE(reopened);
    for (const auto& [key, value] : saved)
        EXPECT_EQ(reopened->getInt(key), value) << key;
    // The two layers differ on a missing key: the store turns it into 0, while the backend keeps
    // it apart from a stored 0 by returning nothing.
    EXPECT_EQ(reopened->getInt("flag256"), 0);
    EXPECT_EQ(reopened->backend().read("flag256"), std::nullopt);
    EXPECT_THAT(m_log.errors(), IsEmpty());
}

TEST_F(SqliteStoreTest, KeysAreStoredVerbatimAndRewrittenInPlace) {
    // Quotes, SQL text and a parameter marker would change the statement or break it if keys were
    // pasted into it. Bound as values they are plain text.
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "x'); DROP TABLE kv; --", "?1", "ключ.двери", "", "trailing ",
    };
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        for (std::size_t i = 0; i < keys.size(); ++i)
            store->setInt(keys[i], static_cast<int>(i));
        ASSERT_TRUE(store->commit());
        // Every key now has a row, so this round must replace values. An insert that added rows
        // would show up below, where one row per key is expected.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            store->setInt(keys[i], static_cast<int>(i) + 100);
        }
        ASSERT_TRUE(store->commit());
        // Only "trailing " with its space was written, so a 0 here shows that keys are not
        // trimmed.
        EXPECT_EQ(store->getInt("trailing"), 0);
    }
    Rows expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        expected.emplace_back(keys[i], static_cast<int>(i) + 100);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_THAT(rowsOf(m_file), ElementsAreArray(expected));
}

// Loading asks for every key at once: the answer must be what asking key by key gives, for
// keys that are missing, asked twice, oddly spelt, or whose rows another program spoilt.
TEST_F(SqliteStoreTest, ReadingManyKeysAtOnceGivesWhatReadingEachGives) {
    {
        auto store = openStore();
        ASSERT_TRUE(store);
        // Every third key holds a stored 0, which readMany has to keep distinct from a missing
        // row. The others hold i - 128, so flag001 is -127 and flag016 is -112.
        write(*store, fullSave([](int i) { return i % 3 == 0 ? 0 : i - 128; }));
        store->setInt("say \"hi\"\\", 7);
        store->setInt("ключ", -9);
        ASSERT_TRUE(store->commit());
    }
    {
        // The store above is closed by now, and this connection closes before the backend opens,
        // so neither gets in the other's way.
        auto raw = testing::openRaw(m_file);
        execRaw(raw.get(), "DELETE FROM kv WHERE key IN ('flag010', 'flag200')");
        // The values are in turn a word, a fraction, a number too big for a 32-bit int, a blob and
        // text that merely starts with digits. The two inserts add blob keys: SQLite never treats
        // a blob as equal to text, so flag016 now has two rows, while flag200, deleted above, has
        // only the blob one.
        execRaw(raw.get(),
                "UPDATE kv SET value = 'junk' WHERE key = 'flag011';"
                "UPDATE kv SET value = 3.75 WHERE key = 'flag012';"
                "UPDATE kv SET value = 12345678901 WHERE key = 'flag013';"
                "UPDATE kv SET value = x'00ff' WHERE key = 'flag014';"
                "UPDATE kv SET value = '42abc' WHERE key = 'flag015';"
                "INSERT INTO kv VALUES(CAST('flag016' AS BLOB), 999);"
                "INSERT INTO kv VALUES(CAST('flag200' AS BLOB), 998)");
    }
    auto backend = SqliteStoreBackend::open(m_file, m_log);
    ASSERT_TRUE(backend->health().keeps);
    std::vector<std::string> keys;
    for (int i = 0; i < 256; ++i)
        keys.push_back(flagKey(i));
    // These follow the 256 flags, so they sit at 256 to 261: 258 was never written, 260 repeats
    // flag001, and 261 differs from it only in case.
    for (const char* odd : {"say \"hi\"\\", "ключ", "never written", "", "flag001", "FLAG001"})
        keys.emplace_back(odd);

    // What single reads return is the yardstick, so the spoilt rows need no fixed expectation
    // here: both ways only have to agree.
    std::vector<std::optional<int>> each;
    for (const std::string& key : keys)
        each.push_back(backend->read(key));
    const std::vector<std::optional<int>> many = backend->readMany(keys);
    ASSERT_EQ(many.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(many[i], each[i]) << "key \"" << keys[i] << "\"";
    EXPECT_EQ(many[10], std::nullopt);
    EXPECT_EQ(many[200], std::nullopt) << "a key that is not text is not the key asked for";
    // 16 - 128 from the text row, not the 999 stored under the blob key of the same spelling.
    EXPECT_EQ(many[16], -112);
    EXPECT_EQ(many[1], -127);
    EXPECT_EQ(many[256], 7);
    EXPECT_EQ(many[258], std::nullopt);
    EXPECT_EQ(many[260], many[1]);
    EXPECT_TRUE(backend->readMany({}).empty());

    // What the game sees: a write waiting for its commit wins over the file, 0 when missing.
    Store store(std::move(backend), m_log);
    // The file holds -126 for this key. The waiting 555 must win, although the other three keys of
    // the same call are answered from the file.
    store.setInt("flag002", 555);
    const std::vector<int> values = store.getInts({"flag002", "flag010", "flag003", "ключ"});
    EXPECT_EQ(values, (std::vector<int>{555, 0, 0, -9}));
}

// Ways another connection can make the next save fail, and how to undo them.
struct Obstacle {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // SQL run on a second connection, before the save that must fail; unblock is run on the same
    // connection afterwards.
    const char* block;
    const char* unblock;
    // Must appear in the logged error, so the cause given by SQLite has to be passed on.
    const char* reason;
    // GoogleTest finds this through the argument's type and prints the name when a case fails,
    // instead of the struct's raw bytes.
    friend void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }
};

// The base fixture is already a GoogleTest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SqliteStoreFailedCommitTest : public SqliteStoreTest,
                                    public ::testing::WithParamInterface<Obstacle> {};

TEST_P(SqliteStoreFailedCommitTest, KeepsTheOldSaveAndStoresTheWritesLater) {
    const Obstacle& obstacle = GetParam();
    const Rows oldSave = fullSave([](int) { return 1; });
    // The new values run from 2 to 257 and the old ones are all 1, so any row that slipped through
    // from the failed save is visible.
    const Rows newSave = fullSave([](int i) { return i + 2; });
    auto store = openStore();
    ASSERT_TRUE(store);
    write(*store, oldSave);
    ASSERT_TRUE(store->commit());

    // Has to stay open until unblock has run, because a lock taken by BEGIN IMMEDIATE belongs to
    // this connection and goes when it closes.
    testing::RawDb other = openRaw(m_file);
    execRaw(other.get(), obstacle.block);
    write(*store, newSave);
    EXPECT_FALSE(store->commit());

    ASSERT_EQ(m_log.errors().size(), 1u);
    EXPECT_THAT(m_log.errors()[0], HasSubstr("commit of 256 keys failed"));
    EXPECT_THAT(m_log.errors()[0], HasSubstr(obstacle.reason));
    EXPECT_TRUE(store->hasPending());
    EXPECT_EQ(store->getInt("flag000"), 2);
    // Asking the backend passes by the waiting writes: the store answers 2 for flag000 while the
    // file still holds 1. All 256 keys are checked, since a batch broken off at flag200 could
    // leave the earlier rows changed.
    for (const auto& [key, value] : oldSave) {
        EXPECT_EQ(store->backend().read(key), value) << key;
    }

    execRaw(other.get(), obstacle.unblock);
    EXPECT_THAT(rowsOf(other.get()), ElementsAreArray(oldSave));
    // Nothing is written again before this commit, so the new save can only come from the writes
    // the failed one put back.
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->hasPending());
    EXPECT_THAT(rowsOf(other.get()), ElementsAreArray(newSave));
}

// The trigger fires on updates only, which works because the first save has already created
// flag200. The second obstacle takes the write lock and leaves the rows readable, as the checks in
// between need.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, SqliteStoreFailedCommitTest,
    ::testing::Values(
        // Refused two hundred rows into the batch: the rows before it must not stay.
        Obstacle{"RowRefusedMidBatch",
                 "CREATE TRIGGER refuse BEFORE UPDATE ON kv WHEN NEW.key = 'flag200' "
                 "BEGIN SELECT RAISE(ABORT, 'flag200 is refused'); END",
                 "DROP TRIGGER refuse", "flag200 is refused"},
        // Another copy of the game in the middle of its own save.
        Obstacle{"FileLockedByAnotherWriter", "BEGIN IMMEDIATE", "ROLLBACK", "database is locked"}),
    [](const auto& test) { return std::string(test.param.name); });

// Contents of a file that cannot serve as a store, made from a real store where needed.
struct Damage {
    const char* name;
    // Receives the bytes of a healthy store and returns what to put in the file; cases that need
    // no real store ignore them.
    std::function<std::string(const std::string& goodStore)> make;
    // Puts a -wal file of random bytes beside the store, which must be moved aside together with
    // it.
    bool withWal;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

class SqliteStoreDamagedFileTest : public SqliteStoreTest,
                                   public ::testing::WithParamInterface<Damage> {
  protected:
    // A store with a full save in it, as bytes.
    std::string goodStoreBytes() {
        // A folder of its own keeps this store out of the listing movedAside makes, and the local
        // log keeps its messages out of the error counts on m_log.
        const fs::path scratch = m_folder.path() / "scratch" / "good.sqlite3";
        {
            // The block closes the store before its bytes are read. With a write-ahead log,
            // committed rows may sit in the -wal file until the last connection closes and copies
            // them into the main file.
            Log log;
            Store store(SqliteStoreBackend::open(scratch, log), log);
            write(store, fullSave([](int i) { return i; }));
            EXPECT_TRUE(store.commit());
        }
        return readBytes(scratch);
    }
};

// A fixed seed gives the same bytes on every run, so a failing case can be repeated exactly.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

TEST_P(SqliteStoreDamagedFileTest, IsMovedAsideAndAnEmptyStoreTakesItsPlace) {
    const Damage& damage = GetParam();
    const std::string original = damage.make(goodStoreBytes());
    const std::string wal = randomBytes(1000, 99);
    fs::create_directories(m_file.parent_path());
    writeBytes(m_file, original);
    // Left in place, this file would lie beside the fresh store under the name SQLite looks for.
    // Its content is compared below to show it was kept whole.
    if (damage.withWal) writeBytes(fs::path(m_file.string() + "-wal"), wal);

    auto store = openStore();
    ASSERT_TRUE(store);

    const std::vector<fs::path> aside = movedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(aside[0].filename().string(), StartsWith("store.sqlite3.corrupt-20"));
    // The damaged file is kept byte for byte, so whatever it still holds can be looked at later.
    EXPECT_EQ(readBytes(aside[0]), original);
    if (damage.withWal) {
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), wal);
    }
    // One message has to name both the store's path and the place its file went to.
    ASSERT_EQ(m_log.errors().size(), 1u);
    EXPECT_THAT(m_log.errors()[0], HasSubstr(m_file.string()));
    EXPECT_THAT(m_log.errors()[0], HasSubstr(aside[0].string()));

    EXPECT_EQ(store->getInt("flag001"), 0);
    store->setInt("flag001", 11);
    ASSERT_TRUE(store->commit());
    // Closes the store so that the raw read sees the finished file. The error count after it must
    // still be 1: the replacement store works without further complaint.
    store.reset();
    EXPECT_THAT(rowsOf(m_file), ::testing::ElementsAre(::testing::Pair("flag001", 11)));
    EXPECT_EQ(m_log.errors().size(), 1u);
}

// The damages reach different depths: random bytes and short text are no database from the first
// byte, the truncated store is cut in the middle of a page, and the last case keeps only the 100
// bytes of SQLite's file header.
INSTANTIATE_TEST_SUITE_P(
    Damages, SqliteStoreDamagedFileTest,
    ::testing::Values(
        Damage{"RandomBytes", [](const std::string&) { return randomBytes(8192, 7); }, false},
        Damage{"RandomBytesWithWal", [](const std::string&) { return randomBytes(4096, 8); }, true},
        Damage{"ShortText", [](const std::string&) { return std::string("my progress\n"); }, false},
        Damage{"TruncatedStore",
               [](const std::string& good) { return good.substr(0, good.size() / 2 + 100); },
               false},
        Damage{"OverwrittenPage",
               [](const std::string& good) {
                   // The header stays intact and only bytes 9000 to 9199 are overwritten, so this
                   // damage cannot be noticed from the start of the file. The size expectation
                   // states what that range needs.
                   std::string bad = good;
                   EXPECT_GT(bad.size(), 9200u);
                   std::fill(bad.begin() + 9000, bad.begin() + 9200, '\xff');
                   return bad;
               },
               false},
        Damage{"HeaderOnly", [](const std::string& good) { return good.substr(0, 100); }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SqliteStoreTest, EachDamagedFileKeepsItsOwnNameAside) {
    fs::create_directories(m_file.parent_path());
    writeBytes(m_file, "first broken file");
    ASSERT_TRUE(SqliteStoreBackend::open(m_file, m_log));
    // The backend opened above was a temporary and is already closed. This overwrites the empty
    // store it left, so the second open meets fresh damage under the same path.
    writeBytes(m_file, "second broken file");
    ASSERT_TRUE(SqliteStoreBackend::open(m_file, m_log));

    const std::vector<fs::path> aside = movedAside();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    // Sorted because it does not matter which of the two names each file was given, only that
    // neither replaced the other.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
    EXPECT_EQ(m_log.errors().size(), 2u);
}

TEST_F(SqliteStoreTest, HealthyFileHeldByAnotherProcessIsLeftAlone) {
    fs::create_directories(m_file.parent_path());
    // Made by a raw connection, so the store meets a sound database it did not create, held by a
    // transaction that keeps everyone else out.
    testing::RawDb holder = openRaw(m_file);
    execRaw(holder.get(),
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO kv VALUES('flag000', 5);"
            "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;");

    {
        // The game plays on, but knows (and will say) that nothing it writes is kept.
        auto held = openStore();
        ASSERT_TRUE(held);
        EXPECT_FALSE(held->keeping());
        EXPECT_THAT(held->health().problem, HasSubstr(m_file.string()));
        held->setInt("flag000", 1);
        EXPECT_FALSE(held->commit());
        EXPECT_FALSE(held->keeping());
    }
    // One error comes from opening and one from the refused commit. Being locked is not damage, so
    // nothing may have been moved.
    ASSERT_EQ(m_log.errors().size(), 2u);
    EXPECT_THAT(m_log.errors()[0], HasSubstr(m_file.string()));
    EXPECT_THAT(m_log.errors()[1], HasSubstr("progress cannot be kept"));
    EXPECT_THAT(movedAside(), IsEmpty());

    execRaw(holder.get(), "COMMIT");
    // In exclusive locking mode SQLite keeps its file lock even after COMMIT; only closing the
    // connection lets the next open through.
    holder.reset();
    auto store = openStore();
    ASSERT_TRUE(store);
    // Still the holder's 5: the 1 written while the file was held was never stored.
    EXPECT_EQ(store->getInt("flag000"), 5);
}

TEST_F(SqliteStoreTest, NothingIsKeptWhenItsFolderCannotBeMade) {
    // An ordinary file now has the name of the first folder, so the folders for the store cannot
    // be created below it.
    const fs::path blocker = m_folder.path() / "saves";
    writeBytes(blocker, "a file where the folder should be");
    // Must be set before the store is opened, because openStore reads the path from this member.
    m_file = blocker / "store.sqlite3";

    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->keeping());
    ASSERT_EQ(m_log.errors().size(), 1u);
    EXPECT_THAT(m_log.errors()[0], HasSubstr(blocker.string()));
    store->setInt("flag001", 1);
    EXPECT_FALSE(store->commit()) << "a save that is not kept is never reported as kept";
    EXPECT_EQ(store->getInt("flag001"), 1) << "the play goes on from memory";
    EXPECT_EQ(readBytes(blocker), "a file where the folder should be");
}

// Only damage moves a store aside. A place that cannot be opened for any other reason keeps
// its file where it is, untouched, for when the reason is gone.
TEST_F(SqliteStoreTest, AStoreThatCannotBeOpenedIsNeverMovedAside) {
    // A folder where the store file should be: SQLite answers CANTOPEN (14), as it does for a
    // file the player may not read.
    fs::create_directories(m_file);
    writeBytes(m_file / "inside", "kept");
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->keeping());
    // The code is part of the problem text, so the reason for the failure reaches whoever shows
    // it.
    EXPECT_THAT(store->health().problem, HasSubstr("code 14"));
    EXPECT_TRUE(store->health().setAside.empty());
    EXPECT_THAT(movedAside(), IsEmpty());
    EXPECT_EQ(readBytes(m_file / "inside"), "kept");
}

// One copy of the game owns the store while it runs; a second reads the save but keeps
// nothing, and knows why.
TEST_F(SqliteStoreTest, ASecondCopyReadsTheSaveButKeepsNothingUntilTheFirstHasGone) {
    auto first = openStore();
    ASSERT_TRUE(first);
    first->setInt("flag001", 1);
    ASSERT_TRUE(first->commit());
    EXPECT_FALSE(first->otherCopy());
    {
        auto second = openStore();
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->otherCopy());
        EXPECT_FALSE(second->keeping());
        EXPECT_EQ(second->getInt("flag001"), 1) << "the save is there to be read";
        second->setInt("flag001", 0);
        second->setInt("flag002", 1);
        EXPECT_FALSE(second->commit());
        // The second copy is still open here, after its own refused commit: its presence must not
        // disturb the owner.
        first->setInt("flag003", 1);
        EXPECT_TRUE(first->commit()) << "the owner saves on";
    }
    EXPECT_THAT(movedAside(), IsEmpty());
    // The second copy's 0 for flag001 and its flag002 are absent, so its refused writes left no
    // trace.
    EXPECT_EQ(rowsOf(m_file), (Rows{{"flag001", 1}, {"flag003", 1}}));
    first.reset();
    // Gone (closed or killed, the system lets go of its lock): the next copy owns the store.
    auto next = openStore();
    EXPECT_FALSE(next->otherCopy());
    next->setInt("flag002", 1);
    EXPECT_TRUE(next->commit());
}

// Beneath the lock (a lock file someone removed, a folder shared with another machine), a copy
// never writes over a save it has not seen: it stops saving and says so.
TEST_F(SqliteStoreTest, ASaveOverANewerSaveItHasNotSeenIsRefused) {
    auto older = openStore();
    ASSERT_TRUE(older);
    older->setInt("flag001", 1);
    ASSERT_TRUE(older->commit());
    fs::path lock = m_file;
    lock += ".lock";
    // Removing the name does not release the lock the older copy holds, but the next copy makes a
    // new lock file and finds it free. The check on remove also proves that the lock file was
    // there under this name.
    ASSERT_TRUE(fs::remove(lock));
    auto newer = openStore();
    ASSERT_FALSE(newer->otherCopy());
    newer->setInt("flag090", 1);
    ASSERT_TRUE(newer->commit());

    // The newer copy has saved flag090 since the older one last read or wrote the file. The lock
    // cannot stop this commit, so the store itself has to notice the change.
    older->setInt("flag001", 0);
    EXPECT_FALSE(older->commit());
    EXPECT_TRUE(older->otherCopy());
    EXPECT_FALSE(older->keeping());
    ASSERT_FALSE(m_log.errors().empty());
    EXPECT_THAT(m_log.errors().back(), HasSubstr(std::string(kOtherCopySaved)));
    older->setInt("flag002", 1);
    EXPECT_FALSE(older->commit()) << "it stays refused: its play goes on from an older save";
    EXPECT_EQ(rowsOf(m_file), (Rows{{"flag001", 1}, {"flag090", 1}}));
    newer->setInt("flag091", 1);
    EXPECT_TRUE(newer->commit());
    // Both copies must be gone before the next open, or it would find the store owned and be
    // unable to save.
    newer.reset();
    older.reset();
    auto reopened = openStore();
    EXPECT_EQ(reopened->getInt("flag090"), 1);
    reopened->setInt("flag001", 0);
    EXPECT_TRUE(reopened->commit()) << "a copy that read the newest save saves again";
}

// What a first start killed before its first save leaves behind holds no save: it is opened as a
// new store, with nothing set aside and nothing to tell the player.
struct NeverWritten {
    const char* name;
    // Leaves at the given path what an interrupted first start would. The folder already exists
    // when it is called.
    std::function<void(const fs::path& file)> make;
    friend void PrintTo(const NeverWritten& never, std::ostream* out) { *out << never.name; }
};

class SqliteStoreNeverWrittenTest : public SqliteStoreTest,
                                    public ::testing::WithParamInterface<NeverWritten> {};

TEST_P(SqliteStoreNeverWrittenTest, IsNoSaveAndBecomesTheStore) {
    fs::create_directories(m_file.parent_path());
    GetParam().make(m_file);
    {
        // The block closes this store before the next open; otherwise that one would be a second
        // copy rather than a fresh start.
        auto store = openStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->keeping());
        EXPECT_TRUE(store->health().setAside.empty());
        EXPECT_THAT(m_log.errors(), IsEmpty());
        EXPECT_THAT(movedAside(), IsEmpty());
        EXPECT_EQ(store->getInt("flag001"), 0);
        store->setInt("flag001", 1);
        ASSERT_TRUE(store->commit());
    }
    // Shows that the file was really taken over: the save made above is found again, still without
    // an error or a file set aside.
    auto again = openStore();
    EXPECT_EQ(again->getInt("flag001"), 1);
    EXPECT_THAT(m_log.errors(), IsEmpty());
    EXPECT_THAT(movedAside(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    FirstStartKilled, SqliteStoreNeverWrittenTest,
    ::testing::Values(NeverWritten{"NoBytes", [](const fs::path& file) { writeBytes(file, ""); }},
                      NeverWritten{"NoBytesAndAnEmptyWal",
                                   [](const fs::path& file) {
                                       writeBytes(file, "");
                                       fs::path wal = file;
                                       wal += "-wal";
                                       writeBytes(wal, "");
                                   }},
                      // Killed after the switch to WAL wrote the first page, before the table.
                      NeverWritten{"FirstPageOnly",
                                   [](const fs::path& file) {
                                       // SQLite creates the file here, and switching to WAL writes
                                       // its first page without any table.
                                       auto db = openRaw(file);
                                       execRaw(db.get(), "PRAGMA journal_mode=WAL");
                                       // Closed first, so the size is taken from the finished file
                                       // and no connection is left when the store opens. A size
                                       // above 0 sets this case apart from the empty files.
                                       db.reset();
                                       EXPECT_GT(fs::file_size(file), 0u);
                                   }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace engine
