/*
 * Brings pictures in line with the game flags on every frame. Each update() runs its one-picture
 * method over the whole range, and describe() offers the same method as a named operation, so both
 * follow one rule. IconShowDel shows and hides, while ImageDel and ItemIcon only hide: clearing a
 * flag again does not bring their pictures back.
 */
#include "game/items/flag_visibility.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/world/engine.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {

// The flag of the event that removes each Kesi picture.
constexpr std::array<int, 4> kKesiFlags{110, 113, 118, 114};

struct EarlierForm {
    std::string_view field;  // the picture
    std::string_view op;     // named after its close-up
    int changedFlag;         // set once the item has left that form
};
// A row's place here is also its place in ItemIcon::Icon. A row missing from the end would still
// compile, as an empty name with flag 0. Item 9 has two rows: with 104 set and 105 clear, Icon9_1
// is hidden and Icon9_2 is left alone, which matches close-up 2 of that item.
constexpr std::array<EarlierForm, ItemIcon::kIcons> kEarlierForms{{
    {"Icon1_1", "ITEM1_1", 79},
    {"Icon4_1", "ITEM4_1", 108},
    {"Icon5_1", "ITEM5_1", 85},
    {"Icon9_1", "ITEM9_1", 104},
    {"Icon9_2", "ITEM9_2", 105},
    {"Icon10_1", "ITEM10_1", 106},
}};

// Never shows a picture, and skips a reference that leads to no object.
void hideIf(const engine::Ref<engine::GameObject>& picture, bool gone) {
    if (!gone) return;
    if (auto* object = picture.get()) object->setActive(false);
}

}  // namespace

void IconShowDel::iconShowDel(int item) {
    if (item < 1 || item > 10) return;
    auto* store = FlagManager::Instance(engine());
    if (!store) return;
    const auto& flags = store->flags;
    // Item 3 shows while flag 3 is set and flag 23 is clear.
    bool inInventory = flags[item::obtained(item)] && !flags[item::usedUp(item)];
    if (auto* icon = Item[static_cast<std::size_t>(item - 1)].get()) icon->setActive(inInventory);
}

void IconShowDel::update() {
    for (int item = 1; item <= 10; ++item)
        iconShowDel(item);
}

void ImageDel::del(int picture) {
    if (picture < 1 || picture > 4) return;
    auto* store = FlagManager::Instance(engine());
    if (!store) return;
    auto index = static_cast<std::size_t>(picture - 1);
    hideIf(Kesi[index], store->flags[kKesiFlags[index]]);
}

void ImageDel::update() {
    for (int picture = 1; picture <= 4; ++picture)
        del(picture);
}

void ItemIcon::hideEarlierForm(int icon) {
    if (icon < 0 || icon >= kIcons) return;
    auto* store = FlagManager::Instance(engine());
    if (!store) return;
    auto index = static_cast<std::size_t>(icon);
    hideIf(Icon[index], store->flags[kEarlierForms[index].changedFlag]);
}

void ItemIcon::update() {
    for (int icon = 0; icon < kIcons; ++icon)
        hideEarlierForm(icon);
}

void IconShowDel::describe(engine::ClassBuilder<IconShowDel>& c) {
    for (int n = 1; n <= 10; ++n) {
        // Names count from 1 and array places from 0, so Item1 fills place 0. The operation copies
        // n because it is called after the loop has ended.
        c.field("Item" + std::to_string(n), &IconShowDel::Item, static_cast<std::size_t>(n - 1));
        c.op("Icon" + std::to_string(n) + "SD", [n](IconShowDel& d) { d.iconShowDel(n); });
    }
}

void ImageDel::describe(engine::ClassBuilder<ImageDel>& c) {
    for (int n = 1; n <= 4; ++n) {
        c.field("Kesi" + std::to_string(n), &ImageDel::Kesi, static_cast<std::size_t>(n - 1));
        c.op("Del" + std::to_string(n) + "Qiv", [n](ImageDel& d) { d.del(n); });
    }
}

void ItemIcon::describe(engine::ClassBuilder<ItemIcon>& c) {
    for (int i = 0; i < kIcons; ++i) {
        const auto& form = kEarlierForms[static_cast<std::size_t>(i)];
        c.field(std::string(form.field), &ItemIcon::Icon, static_cast<std::size_t>(i));
        c.op(std::string(form.op), [i](ItemIcon& d) { d.hideEarlierForm(i); });
    }
}

}  // namespace game
