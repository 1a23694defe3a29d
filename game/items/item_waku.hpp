#pragma once
#include <array>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The ten inventory slots' selection: tapping a slot whose item is in the inventory selects
// it (its frame shows) or deselects it again; at most one item is selected. Selection lives
// in game flags 11 to 20 beside the obtained (1 to 10) and used-up (21 to 30) flags.
class ItemWaku final : public engine::Component {
  public:
    static constexpr const char* kClassName = "ItemWaku";
    static void describe(engine::ClassBuilder<ItemWaku>& c);

    static constexpr int kSlots = 10;

    std::array<engine::Ref<engine::GameObject>, kSlots> Waku;  // Waku1 .. Waku10
    engine::Ref<engine::GameObject> PanelItems;

    // ITEM01waku .. ITEM10waku: the slot buttons.
    void tapSlot(int slot);
    // ITEM01wakuON .. ITEM10wakuON: select the slot's item and deselect any other.
    void selectSlot(int slot);
    // ITEM01wakuOFF .. ITEM10wakuOFF.
    void deselectSlot(int slot);
    // The close button of the close-up strip: puts the strip away and deselects everything.
    void ITEM_CLOSE();

    // A room scene always starts with nothing selected, a continued game included; a resumed
    // one then selects again what was selected, and shows the view and close-up it showed.
    void start() override;

  private:
    void setFrame(int slot, bool shown);
    void clearSelection();
    void hideAllFrames();
};

}  // namespace game
