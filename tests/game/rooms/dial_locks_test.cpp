/*
 * Works three combination locks through taps on their dials and answer buttons, and checks the
 * recorded effects, the dial pictures and the stored digits. A tap only steps a dial forward, so a
 * combination is entered by tapping each dial as many times as its digit, which is right only from
 * zero. Tests therefore begin with a new room. An answer depends on both the digits and a guard
 * flag, and the tests vary one while holding the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/widgets.hpp"
#include "game/rooms/dial_locks.hpp"
#include "tests/support/room_scene.hpp"

namespace {

using support::RoomScene;
using support::roomView;
using support::sound;
using Effects = std::vector<std::string>;

// Dial numbers in the object names start at 1, so lock 3's middle dial is "Lock3Dial2".
void turn(RoomScene& room, int lock, int dial, int times) {
    for (int i = 0; i < times; ++i)
        room.h.tap("Lock" + std::to_string(lock) + "Dial" + std::to_string(dial));
}
// Expects all dials at zero: {7, 8, 3} becomes 7, 8 and 3 taps on dials 1, 2 and 3. A second call
// without a new scene would add to the first.
void dialIn(RoomScene& room, int lock, std::array<int, 3> digits) {
    for (int d = 0; d < 3; ++d)
        turn(room, lock, d + 1, digits[static_cast<std::size_t>(d)]);
}
std::string pictureOf(RoomScene& room, const std::string& dial) {
    return room.object(dial)->getComponent<engine::Image>()->picture->path;
}
// The trace is cleared first, so the clicks of earlier dialling do not mix with the effects of the
// answer.
Effects answer(RoomScene& room, int lock) {
    room.h.clearTrace();
    room.h.tap("Lock" + std::to_string(lock) + "Answer");
    return room.h.effects(support::kRuleEffects);
}

// Effects are compared in order: lock 1 changes the view before its sound, locks 2 and 3 after it.
TEST(DialLocks, EachOpensWithItsCombinationOnlyOnceItsFlagIsSet) {
    struct Case {
        int lock;
        std::array<int, 3> combination;
        int guard;
        Effects opened;
    } cases[] = {
        {1, {7, 8, 3}, 114, {roomView(28), sound(4)}},
        {2, {8, 8, 8}, 109, {sound(4), roomView(35)}},
        {3, {1, 3, 6}, 110, {sound(4), roomView(102)}},
    };
    for (const auto& c : cases) {
        RoomScene room;
        // Dialled once for all three answers, so the refusal without the flag must leave the
        // digits standing for the next try.
        dialIn(room, c.lock, c.combination);
        EXPECT_EQ(answer(room, c.lock), Effects{sound(5)}) << "lock " << c.lock;
        room.h.flagManager().flags[c.guard] = true;
        EXPECT_EQ(answer(room, c.lock), c.opened) << "lock " << c.lock;
        // Success changes nothing: the same answer opens it again.
        EXPECT_EQ(answer(room, c.lock), c.opened) << "lock " << c.lock;
    }
}

TEST(DialLocks, AWrongCombinationFailsEvenWithTheFlagSet) {
    RoomScene room;
    room.state({114});
    // One step past the right last digit, with the guard flag set, so only the digits can cause
    // the refusal. The digits read back afterwards show that failing does not reset the dials.
    dialIn(room, 1, {7, 8, 4});
    EXPECT_EQ(answer(room, 1), Effects{sound(5)});
    EXPECT_EQ(room.h.engine().findFirst<game::Qivbox1Answer>()->digits(),
              (std::array<int, 3>{7, 8, 4}));
}

TEST(DialLocks, ADialClicksTurnsOneStepAndShowsItsDigitWrappingAfterTheLargest) {
    RoomScene room;
    room.h.tap("Lock3Dial2");
    EXPECT_EQ(room.h.effects({"sound"}), Effects{sound(3)});
    EXPECT_EQ(pictureOf(room, "Lock3Dial2"), "pictures/digit1.png");
    // One tap was made already, so six more reach 7, the largest digit on lock 3; the next tap
    // wraps to 0.
    turn(room, 3, 2, 6);
    EXPECT_EQ(pictureOf(room, "Lock3Dial2"), "pictures/digit7.png");
    turn(room, 3, 2, 1);
    EXPECT_EQ(pictureOf(room, "Lock3Dial2"), "pictures/digit0.png");
    // Locks 1 and 2 have ten digits.
    turn(room, 2, 1, 9);
    EXPECT_EQ(pictureOf(room, "Lock2Dial1"), "pictures/digit9.png");
    turn(room, 2, 1, 1);
    EXPECT_EQ(pictureOf(room, "Lock2Dial1"), "pictures/digit0.png");
    // After ten taps the stored digit is 0 as well, not 10, so the picture and the number wrap
    // together.
    EXPECT_EQ(room.h.engine().findFirst<game::Qivbox2Answer>()->digits(),
              (std::array<int, 3>{0, 0, 0}));
}

TEST(DialLocks, Lock1sFourthButtonOnlyClicks) {
    RoomScene room;
    dialIn(room, 1, {7, 8, 3});
    room.h.clearTrace();
    room.h.tap("Lock1Dial4");
    // No kind of effect is picked out here, so the click must be all that the tap recorded.
    EXPECT_EQ(room.h.effects(), Effects{sound(3)});
    EXPECT_EQ(room.h.engine().findFirst<game::Qivbox1Answer>()->digits(),
              (std::array<int, 3>{7, 8, 3}));
    EXPECT_EQ(pictureOf(room, "Lock1Dial4"), "pictures/digit0.png");
    room.h.flagManager().flags[114] = true;
    // The lock still opens after the extra tap, so the fourth button takes no part in the
    // combination.
    EXPECT_EQ(answer(room, 1), (Effects{roomView(28), sound(4)}));
}

TEST(DialLocks, DigitsStartAtZeroWithEveryScene) {
    RoomScene room;
    // Lock 2's true combination is dialled on purpose: if digits outlived the reload, the answer
    // below would open the lock.
    dialIn(room, 2, {8, 8, 8});
    ASSERT_TRUE(room.h.engine().loadSceneNow("room1"));
    room.h.frames(1);
    // Set after the reload, so the guard is satisfied and the refusal can come only from the
    // zeroed digits.
    room.h.flagManager().flags[109] = true;
    EXPECT_EQ(answer(room, 2), Effects{sound(5)});
    EXPECT_EQ(room.h.engine().findFirst<game::Qivbox2Answer>()->digits(),
              (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
