/*
 * Decides where an arrow leads by the flags that pick-ups and uses have set. The rows of one
 * operation split the flag states between them without gap or overlap, so exactly one holds
 * whatever the progress, and their order does not matter. A row without effects is there on
 * purpose to say that nothing happens, as for Idou01qiv once flag 107 is set. The views match the
 * item rules: Item10get1qiv sets flag 90 and shows view 5, and Idou02qiv leads to view 5 while 90
 * holds and to view 4 before.
 */
#include <array>

#include "game/rooms/moves.hpp"
#include "game/rooms/rules.hpp"

namespace game {

namespace {

using namespace rule;

// The arrows whose target depends on progress. Nearly every place has a view as it first
// looks and one after something was done there; the pick-up or use that changes the place
// shows the after-view itself, and these moves show it whenever the player comes back.
// clang-format off
constexpr std::array kConditionalMoves{
    RuleCase{.op = "LRbox1qiv", .tests = {flag(125), notFlag(78)}, .effects = {sound(7), sound(4), view(19)}},
    RuleCase{.op = "LRbox1qiv", .tests = {notFlag(125)},           .effects = {sound(7), view(13)}},
    RuleCase{.op = "LRbox1qiv", .tests = {flag(125), flag(78)},    .effects = {sound(7), view(13)}},

    RuleCase{.op = "Idou01qiv", .tests = {notFlag(107)}, .effects = {closeUp(6, 2)}},
    RuleCase{.op = "Idou01qiv", .tests = {flag(107)}},

    RuleCase{.op = "Idou02qiv", .tests = {flag(90)},    .effects = {view(5)}},
    RuleCase{.op = "Idou02qiv", .tests = {notFlag(90)}, .effects = {view(4)}},

    RuleCase{.op = "Idou03qiv", .tests = {flag(110)},    .effects = {view(7)}},
    RuleCase{.op = "Idou03qiv", .tests = {notFlag(110)}, .effects = {view(6)}},

    RuleCase{.op = "Idou04qiv", .tests = {flag(78)},    .effects = {view(20), sound(9)}},
    RuleCase{.op = "Idou04qiv", .tests = {notFlag(78)}, .effects = {view(13)}},

    RuleCase{.op = "Idou05qiv", .tests = {notFlag(113)}, .effects = {view(22)}},
    RuleCase{.op = "Idou05qiv", .tests = {flag(113)}},

    RuleCase{.op = "Idou06qiv", .tests = {flag(113), flag(89)},    .effects = {view(25), sound(9)}},
    RuleCase{.op = "Idou06qiv", .tests = {flag(113), notFlag(89)}, .effects = {view(24), sound(9)}},
    RuleCase{.op = "Idou06qiv", .tests = {notFlag(113)}},

    RuleCase{.op = "Idou07qiv", .tests = {flag(88)},    .effects = {view(29), sound(9)}},
    RuleCase{.op = "Idou07qiv", .tests = {notFlag(88)}, .effects = {view(27)}},

    RuleCase{.op = "Idou08qiv", .tests = {flag(85)},    .effects = {view(36), sound(13)}},
    RuleCase{.op = "Idou08qiv", .tests = {notFlag(85)}, .effects = {view(34)}},

    RuleCase{.op = "Idou09qiv", .tests = {flag(87)},    .effects = {view(47)}},
    RuleCase{.op = "Idou09qiv", .tests = {notFlag(87)}, .effects = {view(46)}},

    RuleCase{.op = "Idou10qiv", .tests = {flag(118)},    .effects = {view(50)}},
    RuleCase{.op = "Idou10qiv", .tests = {notFlag(118)}, .effects = {view(49)}},

    RuleCase{.op = "Idou11qiv", .tests = {flag(84)},    .effects = {view(52), sound(15)}},
    RuleCase{.op = "Idou11qiv", .tests = {notFlag(84)}, .effects = {view(51), sound(15)}},

    RuleCase{.op = "Idou12qiv", .tests = {flag(109)},    .effects = {view(61)}},
    RuleCase{.op = "Idou12qiv", .tests = {notFlag(109)}, .effects = {view(60)}},

    RuleCase{.op = "Idou13qiv", .tests = {flag(112)},    .effects = {view(70), sound(6)}},
    RuleCase{.op = "Idou13qiv", .tests = {notFlag(112)}, .effects = {sound(6)}},

    RuleCase{.op = "Idou14qiv", .tests = {flag(112)},    .effects = {view(67)}},
    RuleCase{.op = "Idou14qiv", .tests = {notFlag(112)}, .effects = {view(66)}},

    RuleCase{.op = "Idou15qiv", .tests = {flag(79)},    .effects = {view(79)}},
    RuleCase{.op = "Idou15qiv", .tests = {notFlag(79)}, .effects = {view(78)}},

    RuleCase{.op = "Idou16qiv", .tests = {flag(121), flag(104), flag(105)},       .effects = {view(77), sound(21)}},
    RuleCase{.op = "Idou16qiv", .tests = {flag(121), flag(104), notFlag(105)},    .effects = {view(76), sound(21)}},
    RuleCase{.op = "Idou16qiv", .tests = {flag(121), notFlag(104), notFlag(105)}, .effects = {view(75), sound(21)}},
    RuleCase{.op = "Idou16qiv", .tests = {flag(121), notFlag(104), flag(105)}},
    RuleCase{.op = "Idou16qiv", .tests = {notFlag(121)},                          .effects = {view(74), sound(21)}},

    RuleCase{.op = "Idou17qiv", .tests = {flag(86)},    .effects = {view(85)}},
    RuleCase{.op = "Idou17qiv", .tests = {notFlag(86)}, .effects = {view(84)}},

    RuleCase{.op = "Idou18qiv", .tests = {flag(83)},    .effects = {view(89)}},
    RuleCase{.op = "Idou18qiv", .tests = {notFlag(83)}, .effects = {view(88)}},

    RuleCase{.op = "Idou19qiv", .tests = {flag(80)},    .effects = {view(94), sound(20)}},
    RuleCase{.op = "Idou19qiv", .tests = {notFlag(80)}, .effects = {view(93), sound(20)}},

    RuleCase{.op = "Idou20qiv", .tests = {flag(124)},    .effects = {view(92)}},
    RuleCase{.op = "Idou20qiv", .tests = {notFlag(124)}, .effects = {view(90)}},

    RuleCase{.op = "Idou21qiv", .tests = {flag(114)},    .effects = {view(99)}},
    RuleCase{.op = "Idou21qiv", .tests = {notFlag(114)}, .effects = {view(98)}},

    RuleCase{.op = "Idou22qiv", .tests = {flag(81)},    .effects = {view(103), sound(13)}},
    RuleCase{.op = "Idou22qiv", .tests = {notFlag(81)}, .effects = {view(101)}},

    // The only move that records something: LRbox1qiv looks at flag 125.
    RuleCase{.op = "Idou23qiv", .tests = {flag(112)},    .effects = {set(125, true), view(58), sound(6)}},
    RuleCase{.op = "Idou23qiv", .tests = {notFlag(112)}},
};
// clang-format on

static_assert(opsAreContiguous(kConditionalMoves));
// When a flag is added to an operation's tests, every combination needs its own row again.
// Idou16qiv shows this: flag 121 unset is one row, and 121 set splits into four by 104 and 105,
// one of them without effects.
static_assert(rowsAreWellFormed(kConditionalMoves));
// LRbox1qiv and Idou01qiv to Idou23qiv make 24 operations in 53 rows.
static_assert(countOps(kConditionalMoves) == 24);

}  // namespace

// The span looks into a constant table and stays valid for the whole run. Some rows depend on each
// other through flags: Item8use1qiv sets 112, after which Idou23qiv shows view 58 and sets 125.
// From then on LRbox1qiv leads to view 19 instead of 13, until Item1get1qiv sets 78 and it leads
// to 13 again. Changing one of these flags means following it through both this table and the item
// rules.
std::span<const RuleCase> conditionalMoveCases() {
    return kConditionalMoves;
}

// Puts the moves on the same class as the item operations, so their names must stay distinct from
// those in the pick-up and use tables.
void describeConditionalMoves(engine::ClassBuilder<Moves>& c) {
    addRuleOps(c, kConditionalMoves, [](Moves& m) { return m.ruleScene(); });
}

}  // namespace game
