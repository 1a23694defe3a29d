// The player is told when progress is not being kept, in their language, and never told
// "Saved!" for a save that did not reach the store. The real scenes, the real SQLite store.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/text/line_break.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;
using support::TempDir;
using Lines = std::vector<std::string>;

// Gives the text even while the window is hidden, so the tests check that the notice shows before
// they trust its words.
std::string noticeText(GameHarness& h) {
    return h.engine().findAnyObject("StoreNoticeText")->getComponent<engine::Text>()->text;
}
bool noticeShown(GameHarness& h) {
    return h.engine().findAnyObject("StoreNoticeWindow")->activeSelf();
}

// The data folder's path is taken by a file: no store can be made there.
std::filesystem::path blockedStore(const TempDir& dir) {
    // The unnamed stream closes at the end of this statement, so the file is in place before a
    // harness tries the path beneath it.
    std::ofstream(dir.path() / "data") << "a file where the folder should be";
    return dir.path() / "data" / "store.sqlite3";
}

// French has no words of its own in this table and is expected to get the English ones.
TEST(StoreNotice, TheTitleSaysPlainlyInThePlayersLanguageThatNothingIsKept) {
    struct Case {
        const char* language;
        const char* starts;
    } cases[] = {
        {"English", "Your progress cannot be saved on this device"},
        {"Japanese", "現在この端末には進行状況を保存できません"},
        {"Korean", "지금은 이 기기에 진행 상황을 저장할 수 없습니다"},
        {"ChineseTraditional", "目前無法在此裝置上儲存進度"},
        {"French", "Your progress cannot be saved on this device"},
    };
    for (auto& c : cases) {
        TempDir dir;
        GameHarness h(RE_ASSETS_DIR, "title", blockedStore(dir));
        ASSERT_TRUE(h.started()) << "the game plays on without a store";
        // Set before the two frames below run, so the notice that shows after them has to be in
        // this language.
        h.platform().system().language = c.language;
        h.frames(2);
        ASSERT_TRUE(noticeShown(h)) << c.language;
        EXPECT_TRUE(noticeText(h).starts_with(c.starts)) << noticeText(h);
        h.tap("StoreNoticeClose");
        // Frames run after the closing tap, so a notice that came back for the same trouble would
        // be caught.
        h.frames(2);
        EXPECT_FALSE(noticeShown(h)) << "closed, and not shown again for the same trouble";
    }
}

TEST(StoreNotice, AHealthyStoreSaysNothing) {
    // Declared before the harness and so destroyed after it: the folder object outlives the game
    // that has its store there. The other tests keep the same order.
    TempDir dir;
    GameHarness h(RE_ASSETS_DIR, "title", dir.path() / "store.sqlite3");
    h.frames(2);
    EXPECT_FALSE(noticeShown(h));
}

TEST(StoreNotice, AnUnreadableSaveSetAsideIsToldWithWhereItLies) {
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    // Plain text lacks the header that a SQLite database begins with, so the store cannot open
    // this as a save.
    std::ofstream(file) << "this was a save once";
    GameHarness h(RE_ASSETS_DIR, "title", file);
    h.frames(2);
    ASSERT_TRUE(noticeShown(h));
    const std::string text = noticeText(h);
    // The folder in words in the sentence; the path on a line of its own after it.
    EXPECT_TRUE(
        text.starts_with("Your saved game could not be read. It was set aside in the "
                         "game's save folder"))
        << text;
    const auto lineStart = text.rfind('\n');
    // Without a line break, adding one to the position would wrap to 0 and the whole text would
    // pass for the path.
    ASSERT_NE(lineStart, std::string::npos) << text;
    const std::string path = text.substr(lineStart + 1);
    // Only the start of the new ending is checked; what follows "corrupt-" is left open.
    EXPECT_NE(path.find("store.sqlite3.corrupt-"), std::string::npos) << path;
    EXPECT_EQ(path.find(' '), std::string::npos) << "no words of the sentence on its line";
    // Setting the old file aside makes room for a working store, so the notice must not also claim
    // that saving is impossible.
    EXPECT_EQ(text.find("cannot be saved"), std::string::npos) << "the new store keeps";
}

TEST(StoreNotice, ALongPathIsShortenedInTheMiddleToFitItsLine) {
    // A folder deep enough that its path cannot fit the notice on one line.
    TempDir dir;
    auto deep = dir.path();
    // Each name has 34 characters, 35 with its separator, so the six folders add 210 to the path
    // before the file name.
    for (int i = 0; i < 6; ++i)
        deep /= "a-folder-with-a-rather-long-name-" + std::to_string(i);
    std::filesystem::create_directories(deep);
    const auto file = deep / "store.sqlite3";
    for (const char* language : {"English", "Japanese"}) {
        SCOPED_TRACE(language);
        // Written again for each language: the first round sets the bad file aside, and the second
        // needs a bad file of its own to bring up the notice.
        std::ofstream(file) << "this was a save once";
        GameHarness h(RE_ASSETS_DIR, "title", file);
        h.platform().system().language = language;
        h.frames(2);
        ASSERT_TRUE(noticeShown(h));
        const std::string text = noticeText(h);
        const std::string path = text.substr(text.rfind('\n') + 1);
        // The ellipsis marks the cut. With the checks below, it must fall between the first four
        // characters of the path and the ending of the file name.
        EXPECT_NE(path.find("\u2026"), std::string::npos) << path;
        EXPECT_TRUE(path.starts_with(dir.path().string().substr(0, 4))) << "its start, " << path;
        EXPECT_NE(path.find(".corrupt-"), std::string::npos) << "and the file's own name, " << path;
        auto* message = h.engine().findAnyObject("StoreNoticeText");
        // Measured with the faces of the notice's language and at the text's own font size,
        // because the same path can take a different width in another face.
        const auto measure = engine::text::fontMeasure(engine::text::faceGroupFor(language));
        // The limit is the width of the text object on the canvas, so the path has to stay on a
        // single line.
        EXPECT_LE(measure(engine::text::decodeUtf8(path),
                          message->getComponent<engine::Text>()->fontSize, false),
                  h.engine().canvasRect(*message).w);
    }
}

TEST(StoreNotice, TheMenuNeverSaysSavedForASaveThatWasNotKept) {
    TempDir dir;
    // The blocked store does not stop the room from starting; the trouble matters here only once
    // the menu tries to save.
    GameHarness h(RE_ASSETS_DIR, "room1", blockedStore(dir));
    // A finger waits for the loading picture and closes the windows of a first visit.
    h.run(R"({"do":"wait","seconds":2})");
    h.call("MovesWindow.CloseStory");
    h.call("MovesWindow.CloseHowtoplay");
    h.run(R"({"do":"wait","seconds":1})");
    // Opened only after both first-visit windows are closed and have had a second to go.
    h.call("MovesWindow.MenuOpen");
    h.run(R"({"do":"wait","seconds":1})");
    // Cleared once the menu is open, so the list below holds only what the tap on the save button
    // caused.
    h.clearTrace();
    h.tap("MenuSave");
    // The list is compared whole, so a sound or a second object shown beside the failure picture
    // would fail the test.
    EXPECT_EQ(h.effects({"sound", "active"}), (Lines{"show shippai"}))
        << "no save sound and no \"Saved!\"";
    EXPECT_FALSE(h.engine().findAnyObject("seikou")->activeSelf());
}

// Two copies of the game on one store: the second says in the player's language that the game
// is open in another window, plays on, and saves nothing over the first's progress.
TEST(StoreNotice, ASecondWindowSaysTheGameIsOpenElsewhereAndSavesNothing) {
    struct Case {
        const char* language;
        const char* starts;
    } cases[] = {
        {"English", "The game is open in another window."},
        {"Japanese", "ゲームが別のウィンドウで開かれています。"},
        {"Korean", "게임이 다른 창에서 열려 있습니다."},
        {"ChineseTraditional", "遊戲已在另一個視窗中開啟。"},
    };
    for (auto& c : cases) {
        TempDir dir;
        const auto file = dir.path() / "store.sqlite3";
        // Must be made before the second game and stay alive beside it, since holding the store
        // open is what turns the second one away.
        GameHarness first(RE_ASSETS_DIR, "title", file);
        first.frames(2);
        // The first game has the store to itself and so has nothing to report, even though the
        // second will use the same path.
        EXPECT_FALSE(noticeShown(first));
        GameHarness second(RE_ASSETS_DIR, "title", file);
        ASSERT_TRUE(second.started());
        second.platform().system().language = c.language;
        second.frames(2);
        ASSERT_TRUE(noticeShown(second)) << c.language;
        EXPECT_TRUE(noticeText(second).starts_with(c.starts)) << noticeText(second);
        // A store in use elsewhere is a different trouble from one that cannot be made, and must
        // not borrow that notice's words.
        EXPECT_EQ(noticeText(second).find("cannot be saved on this device"), std::string::npos);
    }
}

TEST(StoreNotice, TheMenuOfASecondWindowSaysTheGameIsOpenElsewhere) {
    TempDir dir;
    const auto file = dir.path() / "store.sqlite3";
    // The order of these two decides their roles: the first made gets the store, the second finds
    // it taken.
    GameHarness first(RE_ASSETS_DIR, "room1", file);
    GameHarness second(RE_ASSETS_DIR, "room1", file);
    // Both games are brought to an open menu before either saves, so they are alive together
    // throughout.
    for (GameHarness* h : {&first, &second}) {
        h->run(R"({"do":"wait","seconds":2})");
        h->call("MovesWindow.CloseStory");
        h->call("MovesWindow.CloseHowtoplay");
        h->run(R"({"do":"wait","seconds":1})");
        h->call("MovesWindow.MenuOpen");
        h->run(R"({"do":"wait","seconds":1})");
    }
    // Only the first game sets flag 90, so finding it in the file later proves whose save is
    // there.
    first.setFlags({1, 90});
    first.tap("MenuSave");
    // The half second gives the result picture time to show before it is checked.
    first.run(R"({"do":"wait","seconds":0.5})");
    EXPECT_TRUE(first.engine().findAnyObject("seikou")->activeSelf());
    second.clearTrace();
    second.tap("MenuSave");
    second.run(R"({"do":"wait","seconds":0.5})");
    // Another object shows here than for a store that cannot be made, so the player learns the
    // reason and not just that saving failed.
    EXPECT_EQ(second.effects({"sound", "active"}), (Lines{"show betsumado"}))
        << "no save sound, no \"Saved!\", and why";
    // Read through the second game's own store, after its refused save: it can still see the file,
    // and the value 1 is what the first game wrote.
    EXPECT_EQ(second.engine().store().backend().read("flag090"), 1)
        << "the first window's save stands in the file";
}

}  // namespace
