// A save the store damaged is found by its checksum and the one before it is offered; a game
// the system ends in the background is offered back at the next start. The real scenes and the
// real SQLite store, changed underneath as a bit flip or a kill would.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "engine/world/widgets.hpp"
#include "game/rooms/views.hpp"
#include "game/state/persistence.hpp"
#include "tests/game/front_support.hpp"

namespace {

using support::GameHarness;
using support::TempDir;

class SaveSafety : public ::testing::Test {
  protected:
    TempDir dir;
    std::filesystem::path file = dir.path() / "store.sqlite3";

    std::unique_ptr<GameHarness> play(const std::string& scene) {
        auto h = std::make_unique<GameHarness>(RE_ASSETS_DIR, scene, file);
        EXPECT_TRUE(h->started());
        h->frames(2);
        return h;
    }
    void saveWith(GameHarness& h, std::initializer_list<int> on) {
        h.flagManager().ResetFlags();
        h.setFlags(on);
        h.call("MovesWindow.Save");
    }
    // What a flipped bit in a record does: a value changes and SQLite's own checks pass.
    void poke(const std::string& key, int value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "UPDATE kv SET value = " + std::to_string(value) + " WHERE key = '" + key + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    static bool offered(GameHarness& h) {
        return h.engine().findAnyObject("SaveOfferWindow")->activeSelf();
    }
    static std::string offerText(GameHarness& h) {
        return h.engine().findAnyObject("SaveOfferText")->getComponent<engine::Text>()->text;
    }
    static void enterRoom(GameHarness& h) {
        h.run(R"({"do":"wait","seconds":4.5})");
        ASSERT_EQ(h.engine().sceneName(), "room1");
    }
};

TEST_F(SaveSafety, ADamagedSaveIsFoundAndTheSaveBeforeItIsOffered) {
    {
        auto h = play("room1");
        saveWith(*h, {3});
        saveWith(*h, {3, 90});
        EXPECT_EQ(game::checkSavedGame(h->engine()), game::SavedGame::Whole);
    }
    poke("flag090", 0);
    {
        auto h = play("title");
        EXPECT_EQ(game::checkSavedGame(h->engine()), game::SavedGame::Damaged);
        ASSERT_TRUE(offered(*h));
        EXPECT_TRUE(offerText(*h).starts_with("Your last save is damaged")) << offerText(*h);
        EXPECT_FALSE(h->errors().empty()) << "the damage is logged";
        h->tap("SaveOfferYes");
        enterRoom(*h);
        EXPECT_EQ(front::trueFlags(*h), (std::vector<int>{3})) << "the save before the damage";
    }
}

TEST_F(SaveSafety, DecliningTheOfferLeavesContinueToLoadThePlayersOwnSave) {
    {
        auto h = play("room1");
        saveWith(*h, {3});
        saveWith(*h, {3, 90, 91});
    }
    poke("flag091", 0);
    auto h = play("title");
    ASSERT_TRUE(offered(*h));
    h->tap("SaveOfferNo");
    EXPECT_FALSE(offered(*h));
    h->tap("ContinueButton");
    enterRoom(*h);
    EXPECT_EQ(front::trueFlags(*h), (std::vector<int>{3, 90})) << "loaded as it stands";
}

TEST_F(SaveSafety, AGameEndedInTheBackgroundIsOfferedBackAtTheNextStart) {
    {
        auto h = play("room1");
        saveWith(*h, {5});
        h->setFlags({84, 113});
        h->run(R"({"do":"pause"})");
        // The system ends the game here: no resume, no save.
    }
    {
        auto h = play("title");
        ASSERT_TRUE(offered(*h));
        EXPECT_TRUE(offerText(*h).starts_with("The game was closed while it was in the background"))
            << offerText(*h);
        EXPECT_NE(offerText(*h).find("If you answer No, everything since your last save is lost"),
                  std::string::npos)
            << "declining says what it throws away: " << offerText(*h);
        h->tap("SaveOfferYes");
        enterRoom(*h);
        EXPECT_EQ(front::trueFlags(*h), (std::vector<int>{5, 84, 113}));
    }
    // Taken once; the player's own save is untouched and "Continue" still means it.
    auto h = play("title");
    EXPECT_FALSE(offered(*h));
    h->tap("ContinueButton");
    enterRoom(*h);
    EXPECT_EQ(front::trueFlags(*h), (std::vector<int>{5}));
}

// A resume puts the player back where they were: the view, the open close-up and the selected
// item. "Continue" keeps its own start at the first view with nothing selected.
TEST_F(SaveSafety, AResumeComesBackToTheViewTheCloseUpAndTheSelectedItem) {
    const auto stripX = [](GameHarness& h, const char* strip) {
        return h.engine().findAnyObject(strip)->localPosition().x;
    };
    {
        auto h = play("room1");
        saveWith(*h, {10, 90});
        h->call("Moves.STAGE028");
        h->call("ItemWaku.ITEM10wakuON");
        h->call("MoveAboutItems.OpenItem10");
        ASSERT_EQ(stripX(*h, "PanelItems"), game::closeUpPosition(10, 1).x);
        h->run(R"({"do":"pause"})");
    }
    {
        auto h = play("title");
        ASSERT_TRUE(offered(*h));
        h->tap("SaveOfferYes");
        enterRoom(*h);
        EXPECT_EQ(stripX(*h, "PanelRooms"), game::roomViewPosition(28).x);
        EXPECT_EQ(stripX(*h, "PanelItems"), game::closeUpPosition(10, 1).x);
        EXPECT_TRUE(h->flag(20)) << "item 10 is selected again";
        EXPECT_TRUE(h->engine().findAnyObject("Waku10")->activeSelf());
    }
    auto h = play("title");
    EXPECT_FALSE(offered(*h));
    h->tap("ContinueButton");
    enterRoom(*h);
    EXPECT_EQ(stripX(*h, "PanelRooms"), game::roomViewPosition(1).x);
    EXPECT_EQ(stripX(*h, "PanelItems"), game::kClosedItemStripX);
    EXPECT_FALSE(h->flag(20));
}

TEST_F(SaveSafety, ComingBackFromTheBackgroundWithdrawsTheSnapshot) {
    {
        auto h = play("room1");
        h->setFlags({7});
        h->run(R"({"do":"pause"})");
        EXPECT_TRUE(game::hasResumeSnapshot(h->engine()));
        h->run(R"({"do":"resume"})");
        EXPECT_FALSE(game::hasResumeSnapshot(h->engine()));
    }
    auto h = play("title");
    EXPECT_FALSE(offered(*h));
}

TEST_F(SaveSafety, ASaveFromBeforeChecksumsLoadsWithoutOffer) {
    {
        auto h = play("title");
        h->run(R"({"do":"store","values":{"flag003":1,"flag090":1}})");
        h->frames(1);
    }
    auto h = play("title");
    EXPECT_EQ(game::checkSavedGame(h->engine()), game::SavedGame::Unchecked);
    EXPECT_FALSE(offered(*h));
    h->tap("ContinueButton");
    enterRoom(*h);
    EXPECT_EQ(front::trueFlags(*h), (std::vector<int>{3, 90}));
}

}  // namespace
