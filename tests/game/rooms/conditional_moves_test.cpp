/*
 * Checks the moves between room views whose target depends on what has been done so far. Each case
 * sets flags, runs one Moves operation and compares the flags, sounds and moves it causes, in
 * order. The first table covers a new game with no flags, the second the changed places and flag
 * combinations, and the last test follows one chain of flags through real operations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/room_scene.hpp"

namespace {

using support::closeUpView;
using support::RoomScene;
using support::roomView;
using support::setFlag;
using support::sound;
using Effects = std::vector<std::string>;

struct MoveCase {
    std::string op;
    std::vector<int> on;  // the flags that are true; all others false
    Effects expected;     // everything the player sees and hears, in order
};

// The scene is shared between cases and only the flags are reset, so the strip stays where the
// last case left it. That does no harm, because a move is recorded even when it leads to the view
// already shown, as with the two cases in a row that end in view 13.
void expectCases(const std::vector<MoveCase>& cases) {
    RoomScene room;
    for (const auto& c : cases) {
        room.h.flagManager().ResetFlags();
        for (int f : c.on)
            room.h.flagManager().flags[f] = true;
        EXPECT_EQ(room.run("Moves." + c.op), c.expected)
            << c.op << " with " << c.on.size() << " flags set";
    }
}

// A new game: nothing taken, nothing used.
TEST(ConditionalMoves, NewGameShowsEveryPlaceAsItFirstLooks) {
    // With no flags set most moves still lead somewhere, but Idou06qiv and Idou23qiv must do
    // nothing and Idou13qiv must only sound, as the things they wait for have not been done.
    expectCases({
        {"LRbox1qiv", {}, {sound(7), roomView(13)}},
        {"Idou01qiv", {}, {closeUpView(6, 2)}},
        {"Idou02qiv", {}, {roomView(4)}},
        {"Idou03qiv", {}, {roomView(6)}},
        {"Idou04qiv", {}, {roomView(13)}},
        {"Idou05qiv", {}, {roomView(22)}},
        {"Idou06qiv", {}, {}},
        {"Idou07qiv", {}, {roomView(27)}},
        {"Idou08qiv", {}, {roomView(34)}},
        {"Idou09qiv", {}, {roomView(46)}},
        {"Idou10qiv", {}, {roomView(49)}},
        {"Idou11qiv", {}, {roomView(51), sound(15)}},
        {"Idou12qiv", {}, {roomView(60)}},
        {"Idou13qiv", {}, {sound(6)}},
        {"Idou14qiv", {}, {roomView(66)}},
        {"Idou15qiv", {}, {roomView(78)}},
        {"Idou16qiv", {}, {roomView(74), sound(21)}},
        {"Idou17qiv", {}, {roomView(84)}},
        {"Idou18qiv", {}, {roomView(88)}},
        {"Idou19qiv", {}, {roomView(93), sound(20)}},
        {"Idou20qiv", {}, {roomView(90)}},
        {"Idou21qiv", {}, {roomView(98)}},
        {"Idou22qiv", {}, {roomView(101)}},
        {"Idou23qiv", {}, {}},
    });
}

// Every place once something was done there, and the moves with more than one flag in each
// of their cases.
TEST(ConditionalMoves, EveryCaseShowsItsViewWithItsSounds) {
    // A changed place shows the view that its own operation ended on: Item10get1qiv sets 90 and
    // moves to view 5, and Idou02qiv with 90 leads there too. For Idou16qiv, 121 decides first:
    // without it the view is 74 whatever 104 and 105 say. With it, both give 77, 104 alone 76,
    // neither 75, and 105 alone does nothing. Idou06qiv likewise needs 113 before 89 chooses
    // between views 25 and 24.
    expectCases({
        {"LRbox1qiv", {125}, {sound(7), sound(4), roomView(19)}},
        {"LRbox1qiv", {125, 78}, {sound(7), roomView(13)}},
        {"LRbox1qiv", {78}, {sound(7), roomView(13)}},
        {"Idou01qiv", {107}, {}},
        {"Idou02qiv", {90}, {roomView(5)}},
        {"Idou03qiv", {110}, {roomView(7)}},
        {"Idou04qiv", {78}, {roomView(20), sound(9)}},
        {"Idou05qiv", {113}, {}},
        {"Idou06qiv", {113, 89}, {roomView(25), sound(9)}},
        {"Idou06qiv", {113}, {roomView(24), sound(9)}},
        {"Idou06qiv", {89}, {}},
        {"Idou07qiv", {88}, {roomView(29), sound(9)}},
        {"Idou08qiv", {85}, {roomView(36), sound(13)}},
        {"Idou09qiv", {87}, {roomView(47)}},
        {"Idou10qiv", {118}, {roomView(50)}},
        {"Idou11qiv", {84}, {roomView(52), sound(15)}},
        {"Idou12qiv", {109}, {roomView(61)}},
        {"Idou13qiv", {112}, {roomView(70), sound(6)}},
        {"Idou14qiv", {112}, {roomView(67)}},
        {"Idou15qiv", {79}, {roomView(79)}},
        {"Idou16qiv", {121, 104, 105}, {roomView(77), sound(21)}},
        {"Idou16qiv", {121, 104}, {roomView(76), sound(21)}},
        {"Idou16qiv", {121}, {roomView(75), sound(21)}},
        {"Idou16qiv", {121, 105}, {}},
        {"Idou16qiv", {104, 105}, {roomView(74), sound(21)}},
        {"Idou17qiv", {86}, {roomView(85)}},
        {"Idou18qiv", {83}, {roomView(89)}},
        {"Idou19qiv", {80}, {roomView(94), sound(20)}},
        {"Idou20qiv", {124}, {roomView(92)}},
        {"Idou21qiv", {114}, {roomView(99)}},
        {"Idou22qiv", {81}, {roomView(103), sound(13)}},
        {"Idou23qiv", {112}, {setFlag(125, true), roomView(58), sound(6)}},
    });
}

TEST(ConditionalMoves, LRbox1LeadsToView19AfterIdou23UntilItem1IsTaken) {
    RoomScene room;
    // Flag 112 is what lets Idou23qiv act; without it the operation does nothing and 125 is never
    // set.
    room.state({112});
    EXPECT_EQ(room.run("Moves.Idou23qiv"), (Effects{setFlag(125, true), roomView(58), sound(6)}));
    EXPECT_EQ(room.run("Moves.LRbox1qiv"), (Effects{sound(7), sound(4), roomView(19)}));
    // Coming back before item 1 is taken: the same again.
    EXPECT_EQ(room.run("Moves.LRbox1qiv"), (Effects{sound(7), sound(4), roomView(19)}));
    // This sets flag 78, which outranks 125: 125 stays set, yet LRbox1qiv goes back to view 13 and
    // loses its second sound.
    room.h.call("Moves.Item1get1qiv");
    EXPECT_EQ(room.run("Moves.LRbox1qiv"), (Effects{sound(7), roomView(13)}));
}

}  // namespace
