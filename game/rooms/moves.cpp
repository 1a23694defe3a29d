/*
 * Connects the room scene's controller to its buttons: describe registers the scene objects as
 * fields and the tap actions as named operations, and the methods forward view numbers to the
 * strips or act on the water sound.
 */
#include "game/rooms/moves.hpp"

#include <string>

#include "game/rooms/views.hpp"
#include "game/state/persistence.hpp"

namespace game {

void Moves::showRoomView(int view) {
    // The qualifier is needed: a bare showRoomView would find this member and not the free
    // function.
    game::showRoomView(PanelRooms, view);
}

void Moves::showCloseUp(int item, int view) {
    game::showCloseUp(PanelItems, item, view);
}

RuleScene Moves::ruleScene() {
    // The frames span points into this object's Waku, so the returned scene must not outlive the
    // component. Unbound strips or sound go in as null.
    return RuleScene{.engine = engine(),
                     .roomStrip = PanelRooms.get(),
                     .itemStrip = PanelItems.get(),
                     .frames = Waku,
                     .water = MIZU_BGM.get()};
}

void Moves::Save() {
    saveGameFlagsThen(engine(), {});
}

void Moves::BgmPlay() {
    if (auto* water = MIZU_BGM.get()) water->play();
}

void Moves::BgmStop() {
    if (auto* water = MIZU_BGM.get()) water->stop();
}

void Moves::describe(engine::ClassBuilder<Moves>& c) {
    c.field("PanelRooms", &Moves::PanelRooms).field("PanelItems", &Moves::PanelItems);
    // Index 0 is bound as Waku1 and index 9 as Waku10.
    for (std::size_t i = 0; i < 10; ++i)
        c.field("Waku" + std::to_string(i + 1), &Moves::Waku, i);
    c.field("MIZU_BGM", &Moves::MIZU_BGM);
    addRoomViewSetters(c, [](Moves& m, int n) { m.showRoomView(n); });
    addCloseUpSetters(c, [](Moves& m, int item, int v) { m.showCloseUp(item, v); });
    c.op("Save", &Moves::Save).op("BgmPlay", &Moves::BgmPlay).op("BgmStop", &Moves::BgmStop);
    describeConditionalMoves(c);
    describeItemRules(c);
    describeEndings(c);
}

}  // namespace game
