#pragma once
#include <array>
#include <cmath>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The room strip holds the 125 room views side by side, 2500 units apart; showing view n puts
// the strip at x = -(n - 1) * 2500. The item strip holds the 41 close-ups in a fixed order
// (item 1's views, then item 2's, ...); close-up of ordinal k puts it at x = k * 2500, and
// x = -2500 is the closed strip.
constexpr int kRoomViewCount = 125;
constexpr float kViewWidth = 2500;
constexpr float kClosedItemStripX = -2500;

// Close-up views per item, items 1 to 10.
constexpr std::array<int, 10> kCloseUpsPerItem{3, 3, 3, 3, 3, 3, 3, 4, 4, 12};
constexpr int kCloseUpCount = 41;

constexpr engine::Vec3 roomViewPosition(int view) {
    return {-(view - 1) * kViewWidth, 0, 0};
}

// Ordinal of close-up `view` of `item`, counted from 0; -1 when there is no such view.
constexpr int closeUpOrdinal(int item, int view) {
    if (item < 1 || item > 10 || view < 1 || view > kCloseUpsPerItem[item - 1]) return -1;
    int k = 0;
    for (int i = 1; i < item; ++i)
        k += kCloseUpsPerItem[i - 1];
    return k + view - 1;
}

constexpr engine::Vec3 closeUpPosition(int item, int view) {
    return {closeUpOrdinal(item, view) * kViewWidth, 0, 0};
}
// The item strip showing the close-up of that ordinal, or closed for -1.
constexpr engine::Vec3 closeUpOrdinalPosition(int ordinal) {
    return {ordinal < 0 ? kClosedItemStripX : ordinal * kViewWidth, 0, 0};
}

// Back from a position: the room view the room strip at x shows (the nearest), and the ordinal
// of the close-up the item strip at x shows (-1: closed). A view's cell lies on its strip at
// minus the strip's position for it.
inline int roomViewAt(float stripX) {
    return static_cast<int>(std::lround(-stripX / kViewWidth)) + 1;
}
inline int closeUpOrdinalAt(float stripX) {
    return stripX < 0 ? -1 : static_cast<int>(std::lround(stripX / kViewWidth));
}

// "STAGE028", "ITEM10_12": the operation names of the view setters.
std::string roomViewName(int view);
std::string closeUpName(int item, int view);

// The setters themselves: one assignment of the strip's local position.
void showRoomView(const engine::Ref<engine::GameObject>& roomStrip, int view);
void showCloseUp(const engine::Ref<engine::GameObject>& itemStrip, int item, int view);

// Registers STAGE001..STAGE125 (or ITEM1_1..ITEM10_12) on a class, each calling `show` with
// the view's number(s).
template <class Builder, class Show>
void addRoomViewSetters(Builder& builder, Show show) {
    for (int n = 1; n <= kRoomViewCount; ++n)
        builder.op(roomViewName(n), [show, n](auto& self) { show(self, n); });
}
template <class Builder, class Show>
void addCloseUpSetters(Builder& builder, Show show) {
    for (int item = 1; item <= 10; ++item)
        for (int v = 1; v <= kCloseUpsPerItem[item - 1]; ++v)
            builder.op(closeUpName(item, v), [show, item, v](auto& self) { show(self, item, v); });
}

}  // namespace game
