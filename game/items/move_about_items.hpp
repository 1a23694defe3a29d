#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "game/rooms/rules.hpp"

namespace game {

// Opens the selected item in the close-up of its current form (OpenItem1 .. OpenItem10, each
// acting only for its own selected item, so one button may call all ten), and holds its own
// setters for the 41 close-up views (ITEM1_1 .. ITEM10_12).
class MoveAboutItems final : public engine::Component {
  public:
    static constexpr const char* kClassName = "MoveAboutItems";
    static void describe(engine::ClassBuilder<MoveAboutItems>& c);

    engine::Ref<engine::GameObject> PanelItems;

    void showCloseUp(int item, int view);
    // Close-up choices touch the item strip only.
    RuleScene ruleScene();
};

}  // namespace game
