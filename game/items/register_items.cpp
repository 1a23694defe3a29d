/*
 * Adds the item components to the registry, the one place in the item code where a new component
 * class has to be listed.
 */
#include "engine/world/registry.hpp"
#include "game/items/flag_shown.hpp"
#include "game/items/flag_visibility.hpp"
#include "game/items/item_waku.hpp"
#include "game/items/move_about_items.hpp"

namespace game {

void registerItems(engine::Registry& registry) {
    registry.add<ItemWaku>();
    registry.add<MoveAboutItems>();
    registry.add<IconShowDel>();
    registry.add<ImageDel>();
    registry.add<ItemIcon>();
    registry.add<FlagShown>();
}

}  // namespace game
