/*
 * Builds the view setters' names and moves the strips, with the position arithmetic checked at
 * compile time.
 */
#include "game/rooms/views.hpp"

#include <cstdio>

#include "engine/core/object.hpp"

namespace game {

// Items 1 to 9 take 7 * 3 + 4 + 4 = 29 ordinals, so this one is 29 + 11 = 40.
static_assert(closeUpOrdinal(10, 12) == kCloseUpCount - 1);
static_assert(roomViewPosition(125).x == -310000);
static_assert(closeUpPosition(10, 12).x == 100000);

std::string roomViewName(int view) {
    char name[16];
    std::snprintf(name, sizeof name, "STAGE%03d", view);
    return name;
}

std::string closeUpName(int item, int view) {
    return "ITEM" + std::to_string(item) + "_" + std::to_string(view);
}

void showRoomView(const engine::Ref<engine::GameObject>& roomStrip, int view) {
    if (auto* strip = roomStrip.get()) strip->setLocalPosition(roomViewPosition(view));
}

void showCloseUp(const engine::Ref<engine::GameObject>& itemStrip, int item, int view) {
    if (auto* strip = itemStrip.get()) strip->setLocalPosition(closeUpPosition(item, view));
}

}  // namespace game
