#pragma once
#include <array>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// Pictures that follow progress are not switched by the rules that make the progress: these
// passes look at the flags every frame and bring the pictures in line, so a continued game
// shows its saved state from the first frame on. They keep nothing between frames.

// Each inventory icon shows exactly while its item is in the inventory: obtained (flag N) and
// not used up (flag 20 + N). Every icon is set on every pass, in both directions.
class IconShowDel final : public engine::Component {
  public:
    static constexpr const char* kClassName = "IconShowDel";
    static void describe(engine::ClassBuilder<IconShowDel>& c);

    std::array<engine::Ref<engine::GameObject>, 10> Item;  // Item1 .. Item10

    // Icon1SD .. Icon10SD.
    void iconShowDel(int item);
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }
};

// Four pictures of the room that vanish for good once the event that removes them happened.
class ImageDel final : public engine::Component {
  public:
    static constexpr const char* kClassName = "ImageDel";
    static void describe(engine::ClassBuilder<ImageDel>& c);

    std::array<engine::Ref<engine::GameObject>, 4> Kesi;  // Kesi1 .. Kesi4

    // Del1Qiv .. Del4Qiv.
    void del(int picture);
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }
};

// Icons of an item's earlier form, laid over the next form's icon in the same slot, hidden
// for good once the item has changed.
class ItemIcon final : public engine::Component {
  public:
    static constexpr const char* kClassName = "ItemIcon";
    static void describe(engine::ClassBuilder<ItemIcon>& c);

    static constexpr int kIcons = 6;
    // Icon1_1, Icon4_1, Icon5_1, Icon9_1, Icon9_2, Icon10_1, in the order of the pass.
    std::array<engine::Ref<engine::GameObject>, kIcons> Icon;

    // The operations are named after the form's close-up (ITEM1_1, ITEM4_1, ...).
    void hideEarlierForm(int icon);
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }
};

}  // namespace game
