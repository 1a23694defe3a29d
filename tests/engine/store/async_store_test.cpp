#include "engine/store/async_store.hpp"

#include <memory>
#include <optional>
#include <string>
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
