#include "engine/store/async_store.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/store/store_test_support.hpp"

namespace engine {
namespace {

using Rows = std::vector<std::pair<std::string, int>>;
using testing::execRaw;
using ::testing::HasSubstr;
using testing::openRaw;
using testing::rowsOf;

// The desktop's store: the SQLite file behind the writer thread.
struct AsyncFile {
    testing::TempFolder folder;
    std::filesystem::path file = folder.path() / "store.sqlite3";
    Log log;
    std::unique_ptr<Store> store = std::make_unique<Store>(
        std::make_unique<AsyncStoreBackend>(SqliteStoreBackend::open(file, log)), log);
};

TEST(AsyncStore, ACommitReachesTheFileAndItsResultComesWhenDelivered) {
    AsyncFile f;
    f.store->setInt("flag001", 1);
    f.store->setInt("flag000", 1);
    std::optional<bool> result;
    f.store->commitThen([&](bool stored) { result = stored; });
    // Handed over: the frame goes on; what was written reads back at once.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(f.store->getInt("flag001"), 1);
    f.store->flush();
    EXPECT_EQ(result, true);
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag000", 1}, {"flag001", 1}}));
    EXPECT_EQ(f.store->getInt("flag000"), 1);
}

TEST(AsyncStore, AFailedCommitReachesTheGameAsAFailureAndNothingIsLost) {
    AsyncFile f;
    f.store->setInt("flag007", 1);
    ASSERT_TRUE(f.store->commit());
    // Another writer holds the file: the next commit fails on the writer thread.
    auto other = openRaw(f.file);
    execRaw(other.get(), "BEGIN IMMEDIATE");
    f.store->setInt("flag007", 0);
    f.store->setInt("flag008", 1);
    std::optional<bool> result;
    f.store->commitThen([&](bool stored) { result = stored; });
    f.store->flush();
    EXPECT_EQ(result, false);
    ASSERT_FALSE(f.log.errors().empty());
    EXPECT_THAT(f.log.errors().back(), HasSubstr("commit of 2 keys failed"));
    // The writes wait again, the game still reads them, and the file keeps the earlier save.
    EXPECT_TRUE(f.store->hasPending());
    EXPECT_EQ(f.store->getInt("flag007"), 0);
    EXPECT_EQ(f.store->getInt("flag008"), 1);
    EXPECT_FALSE(f.store->keeping()) << "the player is to hear that progress is not kept";
    execRaw(other.get(), "ROLLBACK");
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag007", 1}}));
    // Once the file is free, the next commit stores them, with what was written since.
    f.store->setInt("flag009", 1);
    result.reset();
    f.store->commitThen([&](bool stored) { result = stored; });
    f.store->flush();
    EXPECT_EQ(result, true);
    EXPECT_TRUE(f.store->keeping());
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag007", 0}, {"flag008", 1}, {"flag009", 1}}));
}

// Two saves on their way to the file, the first refused ("database is locked") and the second
// stored: the first's older value must not come back over the second's.
TEST(AsyncStore, AFailedBatchNeverUndoesALaterOneThatCarriedTheSameKey) {
    AsyncFile f;
    auto other = openRaw(f.file);
    execRaw(other.get(), "BEGIN IMMEDIATE");
    f.store->setInt("flag001", 1);
    f.store->setInt("flag002", 1);
    std::optional<bool> first;
    f.store->commitThen([&](bool stored) { first = stored; });
    f.store->setInt("flag001", 2);
    std::optional<bool> second;
    f.store->commitThen([&](bool stored) { second = stored; });
    // The first batch gives up waiting for the other writer; let go at once, while the second
    // batch still waits, so that it is stored.
    for (int i = 0; i < 20000 && !first.has_value(); ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        f.store->deliverResults();
    }
    ASSERT_EQ(first, false);
    execRaw(other.get(), "ROLLBACK");
    EXPECT_EQ(f.store->getInt("flag001"), 2) << "the newer write is what the game reads";
    EXPECT_EQ(f.store->getInt("flag002"), 1) << "what only the failed batch carried waits again";
    f.store->flush();
    ASSERT_EQ(second, true);
    EXPECT_EQ(f.store->getInt("flag001"), 2);
    EXPECT_TRUE(f.store->hasPending());
    ASSERT_TRUE(f.store->commit());
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag001", 2}, {"flag002", 1}}));
}

// The same with a save that waits for its own result coming after the first failed.
TEST(AsyncStore, AFailedBatchNeverUndoesALaterCommitThatWaited) {
    AsyncFile f;
    auto other = openRaw(f.file);
    execRaw(other.get(), "BEGIN IMMEDIATE");
    f.store->setInt("flag001", 1);
    std::optional<bool> first;
    f.store->commitThen([&](bool stored) { first = stored; });
    // Long after the first batch gave up waiting for the other writer (half a second), but
    // before its result is delivered, the player saves again and waits for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    execRaw(other.get(), "ROLLBACK");
    f.store->setInt("flag001", 2);
    const bool stored = f.store->commit();
    ASSERT_TRUE(stored);
    f.store->deliverResults();
    ASSERT_EQ(first, false);
    EXPECT_EQ(f.store->getInt("flag001"), 2);
    EXPECT_FALSE(f.store->hasPending());
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag001", 2}}));
}

TEST(AsyncStore, ManyKeysReadAtOnceSeeWhatWasHandedOverAndWhatTheFileHolds) {
    AsyncFile f;
    f.store->setInt("flag000", 3);
    f.store->setInt("flag001", 4);
    ASSERT_TRUE(f.store->commit());
    f.store->setInt("flag001", 5);
    f.store->commitThen({});
    // Still being written or already in the file, missing or waiting: each reads as it would alone.
    f.store->setInt("flag002", 6);
    EXPECT_EQ(f.store->getInts({"flag000", "flag001", "flag002", "flag003"}),
              (std::vector<int>{3, 5, 6, 0}));
    f.store->flush();
    f.store->deliverResults();
    EXPECT_EQ(f.store->getInts({"flag003", "flag001", "flag000"}), (std::vector<int>{0, 5, 3}));
}

TEST(AsyncStore, ACommitThatWaitsTakesOnlyItsOwnResult) {
    AsyncFile f;
    f.store->setInt("flag001", 1);
    std::optional<bool> first;
    f.store->commitThen([&](bool stored) { first = stored; });
    f.store->setInt("flag002", 1);
    EXPECT_TRUE(f.store->commit());
    // The earlier caller hears of its result on the frame, not inside someone else's commit.
    EXPECT_FALSE(first.has_value());
    f.store->deliverResults();
    EXPECT_EQ(first, true);
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag001", 1}, {"flag002", 1}}));
}

TEST(AsyncStore, LeavingWritesWhatWasHandedOverFirst) {
    AsyncFile f;
    for (int i = 0; i < 3; ++i) {
        f.store->setInt("flag00" + std::to_string(i), 1);
        f.store->commitThen({});
    }
    f.store.reset();  // the game quits without waiting for anything
    EXPECT_EQ(rowsOf(f.file), (Rows{{"flag000", 1}, {"flag001", 1}, {"flag002", 1}}));
}

}  // namespace
}  // namespace engine
