#include "game/items/move_about_items.hpp"

#include <array>

#include "engine/world/engine.hpp"
#include "game/rooms/views.hpp"

namespace game {

namespace {

using namespace rule;

// Which close-up an item opens in. The first two tests are always the item's selection and
// the pick-up that first brought it; the rest tell its forms apart. The used-up flag needs no
// test: a used-up item cannot be selected.
// clang-format off
constexpr std::array kCloseUpChoices{
    RuleCase{.op = "OpenItem1",  .tests = {flag(11), flag(78), notFlag(79)},             .effects = {closeUp(1, 1)}},
    RuleCase{.op = "OpenItem1",  .tests = {flag(11), flag(78), flag(79)},                .effects = {closeUp(1, 2)}},
    RuleCase{.op = "OpenItem2",  .tests = {flag(12), flag(80)},                          .effects = {closeUp(2, 1)}},
    RuleCase{.op = "OpenItem3",  .tests = {flag(13), flag(81)},                          .effects = {closeUp(3, 1)}},
    // One piece of item 4, whichever it was.
    RuleCase{.op = "OpenItem4",  .tests = {flag(14), flag(82), notFlag(83)},             .effects = {closeUp(4, 1)}},
    RuleCase{.op = "OpenItem4",  .tests = {flag(14), notFlag(82), flag(83)},             .effects = {closeUp(4, 1)}},
    RuleCase{.op = "OpenItem4",  .tests = {flag(14), flag(82), flag(83)},                .effects = {closeUp(4, 2)}},
    RuleCase{.op = "OpenItem5",  .tests = {flag(15), flag(84), notFlag(85)},             .effects = {closeUp(5, 1)}},
    RuleCase{.op = "OpenItem5",  .tests = {flag(15), flag(84), flag(85)},                .effects = {closeUp(5, 2)}},
    RuleCase{.op = "OpenItem6",  .tests = {flag(16), flag(86)},                          .effects = {closeUp(6, 1)}},
    RuleCase{.op = "OpenItem7",  .tests = {flag(17), flag(87)},                          .effects = {closeUp(7, 1)}},
    RuleCase{.op = "OpenItem8",  .tests = {flag(18), flag(88)},                          .effects = {closeUp(8, 1)}},
    RuleCase{.op = "OpenItem9",  .tests = {flag(19), flag(89), notFlag(104), notFlag(105)}, .effects = {closeUp(9, 1)}},
    RuleCase{.op = "OpenItem9",  .tests = {flag(19), flag(89), flag(104), notFlag(105)},  .effects = {closeUp(9, 2)}},
    RuleCase{.op = "OpenItem9",  .tests = {flag(19), flag(89), flag(104), flag(105)},     .effects = {closeUp(9, 3)}},
    RuleCase{.op = "OpenItem10", .tests = {flag(20), flag(90), notFlag(106)},            .effects = {closeUp(10, 1)}},
    RuleCase{.op = "OpenItem10", .tests = {flag(20), flag(90), flag(106)},               .effects = {closeUp(10, 2)}},
};
// clang-format on

static_assert(opsAreContiguous(kCloseUpChoices));
static_assert(rowsAreWellFormed(kCloseUpChoices));
static_assert(countOps(kCloseUpChoices) == 10);
// Opening an item only ever moves the item strip.
constexpr bool onlyCloseUps() {
    for (const auto& row : kCloseUpChoices)
        for (const auto& e : row.effects)
            if (e.kind != EffectKind::None && e.kind != EffectKind::CloseUp) return false;
    return true;
}
static_assert(onlyCloseUps());

}  // namespace

void MoveAboutItems::showCloseUp(int item, int view) {
    game::showCloseUp(PanelItems, item, view);
}

RuleScene MoveAboutItems::ruleScene() {
    return RuleScene{.engine = engine(), .itemStrip = PanelItems.get()};
}

void MoveAboutItems::describe(engine::ClassBuilder<MoveAboutItems>& c) {
    c.field("PanelItems", &MoveAboutItems::PanelItems);
    addRuleOps(c, kCloseUpChoices, [](MoveAboutItems& m) { return m.ruleScene(); });
    addCloseUpSetters(c, [](MoveAboutItems& m, int item, int v) { m.showCloseUp(item, v); });
}

}  // namespace game
