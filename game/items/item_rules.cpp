/*
 * Holds the picking up and using of items as two constant tables and offers them as operations of
 * Moves. A row is one case of an operation: the flags it tests and the effects that follow. For
 * item N a first pick-up sets flag N, ItemWaku sets 10 + N on selection, the use cases that record
 * anything test that flag, and a use that consumes the item sets 20 + N. Flags from 78 on keep
 * what was taken or done, and the conditional moves read many of them later. pickUpRecords works
 * out which flags a pick-up is sure to set.
 */
#include "game/items/item_rules.hpp"

#include <algorithm>
#include <array>

#include "game/rooms/moves.hpp"
#include "game/rooms/rules.hpp"

namespace game {

namespace {

using namespace rule;

// Picking items up. A pick-up tests nothing (the scene offers the spot only while the item
// lies there), except that the two pieces of item 4 look at each other: whichever comes
// second joins them (flag 108) instead of obtaining the item again.
// clang-format off
constexpr std::array kPickUps{
    RuleCase{.op = "Item1get1qiv",                           .effects = {set(78, true), set(1, true), sound(1), closeUp(1, 1), view(20)}},
    RuleCase{.op = "Item1get2qiv",                           .effects = {set(79, true), set(21, false), sound(1), closeUp(1, 2), view(79)}},
    RuleCase{.op = "Item2get1qiv",                           .effects = {set(80, true), set(2, true), sound(1), closeUp(2, 1), view(94)}},
    RuleCase{.op = "Item3get1qiv",                           .effects = {set(81, true), set(3, true), sound(1), closeUp(3, 1), view(103)}},
    RuleCase{.op = "Item4get1qiv", .tests = {flag(83)},      .effects = {set(108, true), set(82, true), sound(1), closeUp(4, 2), view(41)}},
    RuleCase{.op = "Item4get1qiv", .tests = {notFlag(83)},   .effects = {set(4, true), set(82, true), sound(1), closeUp(4, 1), view(41)}},
    RuleCase{.op = "Item4get2qiv", .tests = {flag(82)},      .effects = {set(108, true), set(83, true), sound(1), closeUp(4, 2), view(89)}},
    RuleCase{.op = "Item4get2qiv", .tests = {notFlag(82)},   .effects = {set(4, true), set(83, true), sound(1), closeUp(4, 1), view(89)}},
    RuleCase{.op = "Item5get1qiv",                           .effects = {set(84, true), set(5, true), sound(1), closeUp(5, 1), view(52)}},
    RuleCase{.op = "Item5get2qiv",                           .effects = {set(85, true), set(25, false), sound(1), closeUp(5, 2), view(36)}},
    RuleCase{.op = "Item6get1qiv",                           .effects = {set(6, true), set(86, true), sound(1), view(85), closeUp(6, 1)}},
    RuleCase{.op = "Item7get1qiv",                           .effects = {set(7, true), set(87, true), sound(1), closeUp(7, 1), view(47)}},
    RuleCase{.op = "Item8get1qiv",                           .effects = {set(8, true), set(88, true), sound(1), closeUp(8, 1), view(29)}},
    RuleCase{.op = "Item9get1qiv",                           .effects = {set(9, true), set(89, true), sound(1), closeUp(9, 1), view(25)}},
    RuleCase{.op = "Item9get2qiv",                           .effects = {set(29, false), set(89, true), set(121, false), sound(1), closeUp(9, 1), view(74)}},
    RuleCase{.op = "Item9get3qiv",                           .effects = {set(29, false), set(89, true), set(121, false), sound(1), closeUp(9, 2), view(74)}},
    RuleCase{.op = "Item10get1qiv",                          .effects = {set(10, true), set(90, true), sound(1), closeUp(10, 1), view(5)}},
};

// Using the selected item on a spot. A use records its state flag first; a use that consumes
// the item then marks it used up, deselects it and hides its frame, so it leaves the
// inventory; the sound and the view come last. Item1use1qiv and Item2use1qiv look at their
// own state flag first: once done, their spot is only a way into the next view.
constexpr std::array kUses{
    RuleCase{.op = "Item1use1qiv", .tests = {flag(122)},                                    .effects = {sound(22), view(82)}},
    RuleCase{.op = "Item1use1qiv", .tests = {flag(11), flag(78)},                           .effects = {set(122, true), set(21, true), set(11, false), hideFrame(1), sound(4)}},
    RuleCase{.op = "Item1use2qiv", .tests = {flag(11), flag(79)},                           .effects = {sound(4), view(96)}},
    RuleCase{.op = "Item1use2qiv",                                                          .effects = {sound(25)}},
    RuleCase{.op = "Item2use1qiv", .tests = {flag(115), flag(82)},                          .effects = {view(41), sound(15)}},
    RuleCase{.op = "Item2use1qiv", .tests = {flag(115), notFlag(82)},                       .effects = {view(40), sound(15)}},
    RuleCase{.op = "Item2use1qiv", .tests = {flag(12), flag(80)},                           .effects = {set(115, true), set(22, true), set(12, false), hideFrame(2), sound(4)}},
    RuleCase{.op = "Item3use1wex", .tests = {flag(13), flag(82), flag(104)},                .effects = {set(110, true), set(23, true), set(13, false), hideFrame(3), view(20), sound(14)}},
    RuleCase{.op = "Item4use1qiv", .tests = {flag(14), flag(82), flag(83)},                 .effects = {set(107, true), set(24, true), set(14, false), hideFrame(4), closeUp(6, 3), sound(1)}},
    RuleCase{.op = "Item5use1qiv", .tests = {flag(15), flag(85)},                           .effects = {set(113, true), sound(11), view(21)}},
    RuleCase{.op = "Item5use2qiv", .tests = {flag(15), flag(84)},                           .effects = {set(109, true), set(25, true), set(15, false), hideFrame(5), sound(1), view(61)}},
    RuleCase{.op = "Item5use3qiv", .tests = {flag(15), flag(85)},                           .effects = {set(124, true), sound(11), view(92)}},
    RuleCase{.op = "Item6use1qiv", .tests = {flag(16), flag(86), flag(107)},                .effects = {set(111, true), sound(6), view(10)}},
    RuleCase{.op = "Item7use1qiv", .tests = {flag(17), flag(87)},                           .effects = {set(106, true), sound(1), closeUp(10, 2)}},
    RuleCase{.op = "Item7use2qiv", .tests = {flag(17), flag(87)},                           .effects = {set(118, true), sound(17), view(50)}},
    RuleCase{.op = "Item8use1qiv", .tests = {flag(18), flag(88)},                           .effects = {set(112, true), set(28, true), set(18, false), hideFrame(8), sound(1), view(67)}},
    RuleCase{.op = "Item9use1qiv", .tests = {flag(19), flag(89), flag(104), notFlag(105), flag(111)}, .effects = {set(105, true), sound(1), closeUp(9, 3)}},
    RuleCase{.op = "Item9use2qiv", .tests = {flag(19), flag(89), notFlag(104)},             .effects = {set(104, true), sound(1), closeUp(9, 2)}},
    RuleCase{.op = "Item9use2qiv",                                                          .effects = {view(71), bgmStop(), sound(19)}},
    RuleCase{.op = "Item9use3qiv", .tests = {flag(19), flag(89), flag(104), flag(105)},     .effects = {set(120, true), set(121, true), set(29, true), set(19, false), hideFrame(9), sound(4), view(77)}},
    RuleCase{.op = "Item9use3qiv", .tests = {flag(19), flag(89), flag(104), notFlag(105)},  .effects = {set(121, true), set(29, true), set(19, false), hideFrame(9), sound(20), view(76)}},
    RuleCase{.op = "Item9use3qiv", .tests = {flag(19), flag(89), notFlag(104), notFlag(105)}, .effects = {set(121, true), set(29, true), set(19, false), hideFrame(9), sound(20), view(75)}},
    RuleCase{.op = "Item10use1qiv", .tests = {flag(20), flag(90), flag(106)},               .effects = {set(110, true), sound(1), view(7)}},
    RuleCase{.op = "Item10use2qiv", .tests = {flag(20), flag(90)},                          .effects = {set(114, true), sound(1), view(99)}},
};
// clang-format on

static_assert(opsAreContiguous(kPickUps) && opsAreContiguous(kUses));
// The tables are constexpr, so these checks run while compiling: a bad row stops the build and
// costs nothing in the game.
static_assert(rowsAreWellFormed(kPickUps) && rowsAreWellFormed(kUses));
// Operations are counted, not rows. The 17 pick-up rows make 15 operations because Item4get1qiv
// and Item4get2qiv have two cases each, and the 24 use rows make 17. A misspelt name in one case
// of an operation would raise the count, and a new operation needs a new number here.
static_assert(countOps(kPickUps) == 15 && countOps(kUses) == 17);

}  // namespace

// The table has static storage, so the span stays valid for the whole run. An item that comes back
// clears its used-up flag instead of setting flag N again: Item1get2qiv clears 21, and with flag 1
// still set from Item1get1qiv, slot 1 counts as filled once more.
std::span<const RuleCase> pickUpCases() {
    return kPickUps;
}

// Intersects the flags set to true over the rows of one operation. Item4get1qiv sets 108 and 82 in
// one case, 4 and 82 in the other, so the answer is 82 alone; Item7get1qiv has a single case and
// gives 7 and 87.
std::vector<int> pickUpRecords(std::string_view op) {
    std::vector<int> common;
    // Tells "no row seen yet" apart from "the rows so far share nothing", since common is empty in
    // both cases.
    bool first = true;
    for (const auto& row : pickUpCases()) {
        if (row.op != op) continue;
        std::vector<int> sets;
        // Flags that a row clears are left out: Item9get2qiv clears 29 and 121 and sets 89, so
        // only 89 is collected.
        for (const auto& e : row.effects)
            if (e.kind == EffectKind::SetFlag && e.b) sets.push_back(e.a);
        // The first matching row is taken whole. Intersecting it with the still empty common would
        // erase everything.
        if (!first)
            std::erase_if(sets, [&](int f) {
                return std::find(common.begin(), common.end(), f) == common.end();
            });
        // What is left of this row becomes the new common set, so each further row can only shrink
        // it.
        common = std::move(sets);
        first = false;
    }
    return common;
}

// Only Item1use2qiv and Item9use2qiv end in a row without tests. For the others it can happen that
// no case holds, as with Item3use1wex while flag 104 is unset. Item 9 is prepared in order:
// Item9use2qiv sets 104, Item9use1qiv needs 104 to set 105, and Item9use3qiv picks its view by how
// far that went.
std::span<const RuleCase> useCases() {
    return kUses;
}

void describeItemRules(engine::ClassBuilder<Moves>& c) {
    // No Moves object is at hand while the class is being described, so the operations get a
    // function that asks the instance they are given for its scene.
    auto scene = [](Moves& m) { return m.ruleScene(); };
    addRuleOps(c, kPickUps, scene);
    addRuleOps(c, kUses, scene);
}

}  // namespace game
