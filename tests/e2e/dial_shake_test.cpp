// A try on a dial lock of the shipped room shows its outcome: a wrong one shakes the dials and
// flashes them red beside the failure sound, and the lock stays shut; a right one opens the
// lock's view with the dials still.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/widgets.hpp"
#include "game/rooms/views.hpp"
#include "tests/support/open_room.hpp"

namespace {

// Snapshot of the two things a failed try disturbs, so that moments before, during and after it
// can be compared.
struct Dial {
    float x;
    engine::Color colour;
};

// A missing object fails the test but returns a zeroed Dial, so the run goes on; EXPECT is used
// because ASSERT cannot return from a function with a value.
Dial dial(support::GameHarness& h, const std::string& name) {
    auto* o = h.engine().findAnyObject(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    return {o->localPosition().x, o->getComponent<engine::Image>()->color.get()};
}

TEST(DialShake, AWrongTryShakesAndFlashesTheDialsAndTheLockStaysShut) {
    struct Case {
        const char* what;
        // Goes into flag 114: with it clear, even 7-8-3 counts as a wrong try.
        bool guardSet;
        int taps[3];  // dial turns from 0
        bool opens;
    } cases[] = {
        {"a wrong combination", true, {7, 8, 4}, false},
        {"the right one before its clue is read", false, {7, 8, 3}, false},
        {"the right one", true, {7, 8, 3}, true},
    };
    for (const auto& c : cases) {
        // A fresh room for each case, so the taps count from untouched dials.
        support::GameHarness h(RE_ASSETS_DIR, "room1");
        support::openRoom(h);
        h.flagManager().flags[114] = c.guardSet;
        h.call("Moves.STAGE027");
        h.frames(1);
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < c.taps[d]; ++i)
                h.tap("Lock1Dial" + std::to_string(d + 1));
        // Taken after the turning and before the try, as the baseline for both later readings.
        const Dial rest = dial(h, "Lock1Dial2");
        // Drops what the setup and dial taps recorded, so the sounds read below come from the try
        // alone.
        h.clearTrace();
        h.tap("Lock1Open");
        h.run(R"({"do":"wait","seconds":0.1})");
        const Dial during = dial(h, "Lock1Dial2");
        auto sounds = h.effects({"sound"});
        auto* rooms = h.engine().findAnyObject("PanelRooms");
        // The lock's view is still showing if the strip of views stands at view 27's position.
        const bool atLock = rooms->localPosition() == game::roomViewPosition(27);
        if (c.opens) {
            EXPECT_FALSE(atLock) << c.what;
            EXPECT_EQ(during.x, rest.x) << c.what;
            EXPECT_EQ(during.colour, rest.colour) << c.what;
            continue;
        }
        EXPECT_TRUE(atLock) << c.what << ": the lock stays shut";
        EXPECT_EQ(sounds, std::vector<std::string>{"sound 5"}) << c.what;
        EXPECT_NE(during.x, rest.x) << c.what << ": the dials shake";
        EXPECT_LT(during.colour.g, 0.7f) << c.what << ": the dials flash red";
        h.run(R"({"do":"wait","seconds":1})");
        const Dial after = dial(h, "Lock1Dial2");
        // Exact equality: a shake that left even a small offset would fail here.
        EXPECT_EQ(after.x, rest.x) << c.what << ": the dials come to rest where they were";
        EXPECT_EQ(after.colour, rest.colour) << c.what;
        EXPECT_FALSE(h.flagManager().flags[88]) << c.what;
    }
}

}  // namespace
