// Every tap on the shipped room answers: a spot that can do nothing yet says why in the strip
// over the view, in the player's language, and changes nothing else; a use shows what it did
// in the frame the item leaves the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/open_room.hpp"
#include "tests/support/room_scene.hpp"

namespace {

// A new game in the room as a player starts it: the loading cover, then the story and the
// how-to windows closed by a finger on their close buttons.
using support::openRoom;

// What the answer strip says (the room views' or the close-ups'), "" while neither shows.
std::string strip(support::GameHarness& h) {
    for (std::string name : {"TapCaption", "TapCaptionCloseUp"}) {
        auto* band = h.engine().findAnyObject(name + "Band");
        auto* words = h.engine().findAnyObject(name + "Text");
        if (band && words && band->activeInHierarchy())
            return words->getComponent<engine::Text>()->text;
    }
    return "";
}

bool shown(support::GameHarness& h, const char* name) {
    auto* o = h.engine().findAnyObject(name);
    return o && o->activeInHierarchy();
}

// From the first view to the lockers 1-4, by the arrows and spots a player taps.
void toLockers(support::GameHarness& h) {
    h.tap("View001Right");
    h.frames(2);
    h.tap("View002Spot1");
    h.frames(2);
}

TEST(TapAnswers, ALockedLockerSaysSoInThePlayersLanguageAndChangesNothing) {
    struct Case {
        const char* language;
        const char* words;
    } cases[] = {
        {"English", "Locker 3 is locked."},    {"Japanese", "3番ロッカーには鍵がかかっている。"},
        {"Korean", "3번 사물함은 잠겨 있다."}, {"ChineseTraditional", "3號置物櫃上了鎖。"},
        {"Russian", "Locker 3 is locked."},
    };
    for (auto& c : cases) {
        support::GameHarness h(RE_ASSETS_DIR, "room1");
        openRoom(h, c.language);
        toLockers(h);
        EXPECT_EQ(strip(h), "");
        h.clearTrace();
        h.tap("View030Spot1");
        h.frames(1);
        EXPECT_EQ(strip(h), c.words) << c.language;
        EXPECT_EQ(h.effects({"flag", "sound", "move", "audio"}), std::vector<std::string>{})
            << c.language << ": the locked locker did something";
        // The words go by themselves; a tap on something that acts says nothing.
        h.run(R"({"do":"wait","seconds":3})");
        EXPECT_EQ(strip(h), "") << c.language;
        h.tap("View030Back");
        h.frames(1);
        EXPECT_EQ(strip(h), "") << c.language;
    }
}

// Words about a spot go with the player: stepping back from the locker takes them away at
// once, before their time is up, so they never stand over another view.
TEST(TapAnswers, TheWordsGoWhenThePlayerStepsAwayFromTheSpot) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    openRoom(h);
    toLockers(h);
    h.tap("View030Spot1");
    h.frames(1);
    ASSERT_EQ(strip(h), "Locker 3 is locked.");
    h.frames(30);
    EXPECT_EQ(strip(h), "Locker 3 is locked.") << "standing there, the words stay their time";
    h.tap("View030Back");
    h.frames(2);
    EXPECT_EQ(strip(h), "");
}

// The notebook's string without the scissors, in the close-up that opens when it is taken.
TEST(TapAnswers, TheStringWithoutScissorsIsTooTough) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    openRoom(h);
    h.tap("View001Spot2");  // the bench
    h.frames(2);
    h.tap("View004Spot1");  // the notebook: taken, its close-up opens
    h.frames(2);
    ASSERT_TRUE(h.flag(10));
    h.clearTrace();
    h.tap("CloseUp_ITEM10_1Spot1");
    h.frames(1);
    EXPECT_EQ(strip(h), "The string is too tough to tear.");
    EXPECT_EQ(h.effects({"flag", "sound", "move"}), std::vector<std::string>{});
    // Over the close-up's long caption, the strip hides all of it and none of the close
    // button.
    auto* band = h.engine().findAnyObject("TapCaptionCloseUpBand");
    auto* caption = h.engine().findAnyObject("CloseUp_ITEM10_1Caption");
    auto* close = h.engine().findAnyObject("CloseUp_ITEM10_1Close");
    ASSERT_TRUE(band && caption && close);
    engine::RectF b = h.engine().canvasRect(*band), c = h.engine().canvasRect(*caption),
                  x = h.engine().canvasRect(*close);
    EXPECT_LE(b.x, c.x + 0.5f);
    EXPECT_LE(b.y, c.y + 0.5f);
    EXPECT_GE(b.x + b.w, c.x + c.w - 0.5f);
    EXPECT_GE(b.y + b.h, c.y + c.h - 0.5f);
    EXPECT_FALSE(b.intersects(x));
}

// The keys: the locker and the door stand open in the frame the key leaves the bar, and the
// rules do what they always did, in their order.
TEST(TapAnswers, AKeyOpensItsLockInTheFrameItIsUsed) {
    struct Case {
        std::initializer_list<int> has;  // the key found
        const char* slot;
        std::vector<const char*> taps;  // from the first view to the lock
        const char* lock;
        const char* open;
        const char* icon;
        std::vector<std::string> effects;
    } cases[] = {
        {{2, 80},
         "Slot2",
         {"View001Right", "View002Spot1"},
         "View030Spot1",
         "Locker3Open",
         "Item2",
         {"flag 115=1", "flag 22=1", "flag 12=0", "hide Waku2", "sound 4"}},
        {{1, 78},
         "Slot1",
         {"View001Left", "View008Spot1", "View023Right", "View016Right", "View017Spot1"},
         "View039Spot1",
         "BoilerDoorOpen",
         "Item1",
         {"flag 122=1", "flag 21=1", "flag 11=0", "hide Waku1", "sound 4"}},
    };
    for (auto& c : cases) {
        support::GameHarness h(RE_ASSETS_DIR, "room1");
        openRoom(h);
        h.setFlags(c.has);
        for (auto* t : c.taps) {
            h.tap(t);
            h.frames(2);
        }
        EXPECT_FALSE(shown(h, c.open)) << c.open;
        h.tap(c.slot);
        h.frames(1);
        h.clearTrace();
        h.tap(c.lock);
        auto effects = h.effects({"flag", "sound", "active"});
        EXPECT_EQ(std::vector<std::string>(
                      effects.begin(),
                      effects.begin() + std::min<std::size_t>(effects.size(), c.effects.size())),
                  c.effects)
            << c.lock;
        h.frames(1);
        EXPECT_FALSE(shown(h, c.icon)) << c.icon << " is still in the bar";
        EXPECT_TRUE(shown(h, c.open)) << c.open << " is not drawn in the frame the key went";
        EXPECT_EQ(strip(h), "") << "a use that acted says nothing";
    }
}

// A view's point (view units, 2500 a side) as a finger on the canvas finds it.
std::string tapAt(double x, double y) {
    return R"({"do":"tap","x":)" + std::to_string(x * 1080 / 2500) + R"(,"y":)" +
           std::to_string(270 + y * 1080 / 2500) + "}";
}

// Drawn things that do nothing answer a finger with a remark, in every state, and change
// nothing; the lobby's door takes a tap on its glass too.
TEST(TapAnswers, DrawnThingsThatDoNothingRemarkOnThem) {
    support::GameHarness h(RE_ASSETS_DIR, "room1");
    openRoom(h, "Japanese");
    h.tap("View001Left");
    h.frames(2);
    const std::vector<std::vector<int>> states{{}, {90, 10, 87, 7, 106, 118}};
    for (const auto& flags : states) {
        for (int f : flags)
            h.flagManager().flags[f] = true;
        h.frames(1);
        h.clearTrace();
        h.run(tapAt(1250, 900));  // the octopus on the noren
        h.frames(1);
        EXPECT_EQ(strip(h), "のれんの上で、銭湯のマスコットのタコが笑っている。");
        EXPECT_EQ(h.effects({"flag", "sound", "move", "audio"}), std::vector<std::string>{});
    }
    h.tap("View008Spot1");  // through the noren to the lobby
    h.frames(2);
    EXPECT_EQ(strip(h), "") << "the words went with the view";
    h.clearTrace();
    h.run(tapAt(1300, 800));  // the upper glass of the door back
    h.frames(2);
    EXPECT_EQ(h.effects({"move"}), std::vector<std::string>{support::roomView(8)});
}

}  // namespace
