#include <gtest/gtest.h>

#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"
#include "tests/support/harness.hpp"

namespace {

using support::GameHarness;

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
    h.engine().findFirst<game::GdManager>()->flags[1] = true;
    h.clearTrace();
    h.tap("SaveButton");
    auto writes = h.effects({"store", "commit"});
    ASSERT_EQ(writes.size(), 257u);
    for (int i = 0; i < 256; ++i) {
        bool on = i == 3 || i == 90 || i == 255;
        EXPECT_EQ(writes[i], "store " + game::gameFlagKey(i) + "=" + (on ? "1" : "0"));
    }
    EXPECT_EQ(writes.back(), "commit 256");
}

}  // namespace
