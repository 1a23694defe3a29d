/*
 * Follows the game flags between memory and the store: how their keys are named, what a save
 * writes and in what order, how stored values load, and what a reset or a failed commit leaves
 * behind. Consent flags are set beside them to show that the two groups stay apart. Some tests
 * read the trace or the in-memory store, while one reopens the SQLite file after the game has
 * ended. Two more cover a second manager brought by a later scene and a manager that is gone.
 */
#include <gtest/gtest.h>

#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;

// The keys are what a save is found by. Since a missing key reads as 0, a change in this format
// would make existing saves load as if their flags were off.
TEST(FlagKeys, AreThreeDigitsAtLeast) {
    EXPECT_EQ(game::gameFlagKey(0), "flag000");
    EXPECT_EQ(game::gameFlagKey(7), "flag007");
    EXPECT_EQ(game::gameFlagKey(150), "flag150");
    EXPECT_EQ(game::gameFlagKey(255), "flag255");
    EXPECT_EQ(game::consentFlagKey(1), "gd001");
}

TEST(FlagStore, SaveWritesAll256FlagKeysInOrderAndNoConsentKey) {
    GameHarness h("state", "room1");
    h.setFlags({3, 90, 255});
    // Turned on so that a consent key written by mistake would have a value to show.
    h.engine().findFirst<game::GdManager>()->flags[1] = true;
    h.clearTrace();
    h.tap("SaveButton");
    auto writes = h.effects({"store", "commit"});
    // 256 flag lines, one checksum line and the commit line; the commit itself counts only the 257
    // keys.
    ASSERT_EQ(writes.size(), 258u);
    for (int i = 0; i < 256; ++i) {
        bool on = i == 3 || i == 90 || i == 255;
        EXPECT_EQ(writes[i], "store " + game::gameFlagKey(i) + "=" + (on ? "1" : "0"));
    }
    // Then the checksum over them, in the same commit.
    EXPECT_TRUE(writes[256].starts_with("store flagsum=")) << writes[256];
    EXPECT_EQ(writes.back(), "commit 257");
}

}  // namespace

#include <sqlite3.h>

namespace {

// Every row of the store file, read with SQLite itself, in the order the rows were written.
std::vector<std::pair<std::string, int>> rowsOnDisk(const std::filesystem::path& file) {
    // Opening read-only means that the check can neither create nor change the file. A failed open
    // or query gives an empty list, which the caller's size assertion catches.
    std::vector<std::pair<std::string, int>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY rowid", -1, &st, nullptr);
        // If the query can't be prepared, st stays null: the loop is skipped, and sqlite3_finalize
        // accepts null.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
    }
    // Needed after a failed open too, because SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return rows;
}

TEST(FlagStore, SavedFileHoldsExactlyTheGameFlagKeysAscendingAsZeroOrOne) {
    support::TempDir dir;
    auto file = dir.path() / "store.sqlite3";
    {
        // The inner scope destroys the game before its file is read from outside.
        GameHarness h("state", "room1", file);
        ASSERT_TRUE(h.started());
        h.setFlags({0, 7, 150});
        h.engine().findFirst<game::GdManager>()->flags[0] = true;
        h.tap("SaveButton");
    }
    auto rows = rowsOnDisk(file);
    ASSERT_EQ(rows.size(), 257u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(rows[i].first, game::gameFlagKey(i));
        EXPECT_EQ(rows[i].second, (i == 0 || i == 7 || i == 150) ? 1 : 0) << i;
    }
    EXPECT_EQ(rows[256].first, "flagsum") << "no consent key, only the checksum beside the flags";
}

TEST(FlagStore, AnyNonZeroStoredValueLoadsTrueAndSavesBackAsOne) {
    GameHarness h("state", "room1");
    // Puts raw values into the store without going through a save, which itself writes only 0 or
    // 1.
    h.run(R"({"do":"store","values":{"flag010":5,"flag011":-3,"flag012":0,"gd001":7}})");
    h.frames(1);
    game::loadGameFlags(h.engine());
    game::loadConsentFlags(h.engine());
    EXPECT_TRUE(h.flag(10));
    EXPECT_TRUE(h.flag(11));
    EXPECT_FALSE(h.flag(12));
    EXPECT_FALSE(h.flag(13)) << "a missing key reads as 0";
    EXPECT_TRUE(h.engine().findFirst<game::GdManager>()->flags[1]);
    ASSERT_TRUE(game::saveGameFlags(h.engine()));
    EXPECT_EQ(h.engine().store().getInt("flag010"), 1);
    EXPECT_EQ(h.engine().store().getInt("flag011"), 1);
}

TEST(FlagStore, ResetClearsOnlyItsOwnFlagsAndLeavesTheStore) {
    GameHarness h("state", "room1");
    h.setFlags({5, 149});
    auto& gd = h.engine().findFirst<game::GdManager>()->flags;
    gd[0] = true;
    ASSERT_TRUE(game::saveGameFlags(h.engine()));
    h.flagManager().ResetFlags();
    EXPECT_FALSE(h.flag(5));
    EXPECT_FALSE(h.flag(149));
    EXPECT_TRUE(gd[0]) << "consent flags are not game flags";
    EXPECT_EQ(h.engine().store().getInt("flag005"), 1) << "a new game keeps the stored save";
    // Loading brings flag 5 back, so the reset touched only the flags in memory.
    game::loadGameFlags(h.engine());
    EXPECT_TRUE(h.flag(5));
}

TEST(FlagStore, ASecondStoreBroughtByALaterSceneLeavesAndTheFirstKeepsItsFlags) {
    GameHarness h("state", "room1");
    // Kept from before the scene change, so that Instance can be compared with the very same
    // object afterwards.
    auto* first = &h.flagManager();
    first->flags[42] = true;
    ASSERT_TRUE(h.engine().loadSceneNow("second"));
    EXPECT_EQ(h.engine().findAnyObject("FlagManager2"), nullptr) << "scene object and all";
    EXPECT_EQ(h.engine().findAnyObject("GdManager2"), nullptr);
    EXPECT_EQ(game::FlagManager::Instance(h.engine()), first);
    EXPECT_TRUE(h.flag(42));
    // The second fader loses only its component.
    auto* fader2 = h.engine().findAnyObject("FadeManager2");
    ASSERT_NE(fader2, nullptr);
    EXPECT_EQ(fader2->getComponent<game::FadeManager>(), nullptr);
}

TEST(FlagStore, InstanceOfAMissingSingletonLogsAndCallersSkip) {
    GameHarness h("state", "room1");
    // From here on the harness's flag() and setFlags() must not be used: they go through the
    // manager without a null check.
    h.engine().destroy(h.engine().findAnyObject("FlagManager")->root());
    h.clearTrace();
    EXPECT_EQ(game::FlagManager::Instance(h.engine()), nullptr);
    // Checked before the save and the tap, which may log further errors of their own.
    EXPECT_EQ(h.errors(), (std::vector<std::string>{"FlagManageris nothing"}));
    EXPECT_FALSE(game::saveGameFlags(h.engine())) << "no store: nothing saved, no crash";
    h.tap("SaveButton");
    EXPECT_TRUE(h.effects({"store", "commit"}).empty());
}

TEST(FlagStore, FailedCommitIsReportedAndKeepsThePreviousSave) {
    GameHarness h("state", "room1");
    h.setFlags({1});
    ASSERT_TRUE(game::saveGameFlags(h.engine()));
    // The cast is unchecked, so this harness has to run on the in-memory backend.
    auto& backend = static_cast<engine::MemoryStoreBackend&>(h.engine().store().backend());
    backend.setFailing(true);
    // Flag 1 stays on, so the failed save differs from the kept one only in flag002, and that key
    // tells them apart.
    h.setFlags({2});
    EXPECT_FALSE(game::saveGameFlags(h.engine()));
    backend.setFailing(false);
    EXPECT_EQ(backend.read("flag001"), 1);
    EXPECT_EQ(backend.read("flag002"), 0) << "nothing of the failed save reached the store";
}

}  // namespace
