// What the room may show after the next tap: the views and close-ups that the buttons of the
// shown view (or open close-up) lead to, directly or through a rule in any of its cases, so
// that the window has their pictures decoded before the tap.
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/object.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"
#include "game/rooms/moves.hpp"
#include "game/rooms/views.hpp"

namespace game {

namespace {

// The child of a strip that shows when the strip is at `stripX`.
const engine::GameObject* shownOn(const engine::GameObject* strip, float stripX) {
    if (!strip) return nullptr;
    for (const engine::GameObject* child : strip->children())
        if (std::abs(child->localPosition().x + stripX) < 1) return child;
    return nullptr;
}

void picturesOf(const engine::GameObject& o, std::vector<std::string>& paths) {
    if (!o.activeSelf()) return;
    if (auto* image = o.getComponent<engine::Image>(); image && !image->picture->empty())
        paths.push_back(image->picture->path);
    for (const engine::GameObject* child : o.children())
        picturesOf(*child, paths);
}

int number(std::string_view text) {
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc{} && end == text.data() + text.size() ? n : -1;
}

struct Targets {
    std::vector<engine::Vec3> rooms, items;  // strip positions
};

// Where one operation of Moves may put the strips.
void targetsOf(std::string_view op, Targets& t) {
    if (op.starts_with("STAGE")) {
        if (int n = number(op.substr(5)); n >= 1 && n <= kRoomViewCount)
            t.rooms.push_back(roomViewPosition(n));
        return;
    }
    if (op.starts_with("ITEM")) {
        auto rest = op.substr(4);
        auto bar = rest.find('_');
        if (bar == std::string_view::npos) return;
        int item = number(rest.substr(0, bar)), view = number(rest.substr(bar + 1));
        if (closeUpOrdinal(item, view) >= 0) t.items.push_back(closeUpPosition(item, view));
        return;
    }
    for (auto table : {conditionalMoveCases(), pickUpCases(), useCases()})
        for (const RuleCase& row : table) {
            if (row.op != op) continue;
            for (const Effect& e : row.effects)
                if (e.kind == EffectKind::RoomView)
                    t.rooms.push_back(roomViewPosition(e.a));
                else if (e.kind == EffectKind::CloseUp)
                    t.items.push_back(closeUpPosition(e.a, e.b));
        }
}

void buttonTargets(const engine::GameObject& o, const engine::Component& moves, Targets& t) {
    if (!o.activeSelf()) return;
    if (auto* button = o.getComponent<engine::Button>())
        for (const engine::Binding& b : button->onClick)
            if (b.op && b.target.get() == &moves) targetsOf(b.op->name, t);
    for (const engine::GameObject* child : o.children())
        buttonTargets(*child, moves, t);
}

}  // namespace

void Moves::forecastPictures(std::vector<std::string>& paths) const {
    const engine::GameObject* rooms = PanelRooms.get();
    const engine::GameObject* items = PanelItems.get();
    const engine::GameObject* closeUp = items && items->localPosition().x != kClosedItemStripX
                                            ? shownOn(items, items->localPosition().x)
                                            : nullptr;
    const engine::GameObject* view = rooms ? shownOn(rooms, rooms->localPosition().x) : nullptr;
    Targets t;
    // An open close-up closes onto the view beneath it.
    if (closeUp && view) picturesOf(*view, paths);
    if (closeUp) buttonTargets(*closeUp, *this, t);
    if (view) buttonTargets(*view, *this, t);
    for (const engine::Vec3& at : t.rooms)
        if (auto* next = shownOn(rooms, at.x)) picturesOf(*next, paths);
    for (const engine::Vec3& at : t.items)
        if (auto* next = shownOn(items, at.x)) picturesOf(*next, paths);
}

}  // namespace game
