#pragma once
// The rules fixture's room scene, started and quiet, with the trace lines a rule leaves
// written the way the room's notes speak of them ("view 13", "close-up ITEM6_2").
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/harness.hpp"

namespace support {

// Room view n puts the room strip at x = -(n - 1) * 2500.
inline std::string roomView(int n) {
    return "move PanelRooms " + std::to_string(-(n - 1) * 2500) + ",0,0";
}

// Close-up m of item n: the 41 close-ups in item order, 2500 apart from x = 0.
inline std::string closeUpView(int item, int view) {
    constexpr std::array<int, 10> perItem{3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
    int k = view - 1;
    for (int i = 1; i < item; ++i)
        k += perItem[static_cast<std::size_t>(i - 1)];
    return "move PanelItems " + std::to_string(k * 2500) + ",0,0";
}

inline std::string sound(int n) {
    return "sound " + std::to_string(n);
}
inline std::string setFlag(int n, bool v) {
    return "flag " + std::to_string(n) + "=" + (v ? "1" : "0");
}

// What the rules can change, in the trace's short form.
inline const std::initializer_list<std::string> kRuleEffects{"sound", "flag", "move", "active",
                                                             "audio"};

class RoomScene {
  public:
    RoomScene() : h("rules", "room1") {
        EXPECT_TRUE(h.started());
        // Scene starts and the first visibility pass, so later trace lines are the test's own.
        h.frames(1);
        h.clearTrace();
    }

    // A game state as a player reaches it: the given flags true, every other false, and the
    // frame of a selected item shown, as selecting it would have left it.
    void state(std::initializer_list<int> on) {
        h.flagManager().ResetFlags();
        for (int slot = 1; slot <= 10; ++slot)
            frame(slot)->setActive(false);
        for (int i : on) {
            h.flagManager().flags[i] = true;
            if (i >= 11 && i <= 20) frame(i - 10)->setActive(true);
        }
        h.clearTrace();
    }

    std::vector<std::string> run(const std::string& op) {
        h.clearTrace();
        h.call(op);
        return h.effects(kRuleEffects);
    }

    engine::GameObject* object(const std::string& name) { return h.engine().findAnyObject(name); }
    engine::GameObject* frame(int slot) { return object("Waku" + std::to_string(slot)); }
    bool shown(const std::string& name) { return object(name)->activeSelf(); }

    GameHarness h;
};

}  // namespace support
