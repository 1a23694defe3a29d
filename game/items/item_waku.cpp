/*
 * Keeps the selected flags and the slot frames in step, and puts the close-up strip away on
 * closing. The flags hold the selection and the frames are set to match, so the two are changed
 * together. Taps go through tapSlot(), which checks that the item is held, while the ON and OFF
 * operations reach selectSlot() and deselectSlot() without that check. start() clears everything
 * before it applies a resume place, so the restored selection is not wiped.
 */
#include "game/items/item_waku.hpp"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/world/engine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/rooms/moves.hpp"
#include "game/rooms/views.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
constexpr int kSelectSound = 8;

// Slot n holds item n.
constexpr int obtainedFlag(int slot) {
    return item::obtained(slot);
}
constexpr int selectedFlag(int slot) {
    return item::selected(slot);
}
constexpr int usedUpFlag(int slot) {
    return item::usedUp(slot);
}
// Slot 1 has always been silent; the other nine click.
void clickFor(engine::Engine& engine, int slot) {
    if (slot != 1) playSE(engine, kSelectSound);
}
bool validSlot(int slot) {
    return slot >= 1 && slot <= ItemWaku::kSlots;
}
}  // namespace

void ItemWaku::start() {
    hideAllFrames();
    clearSelection();
    // A resumed game (the title's offer after the system ended it in the background) comes
    // back where the player was: the view, the open close-up and the selected item.
    auto* store = FlagManager::Instance(engine());
    if (!store || !store->resumePlace) return;
    // Taking the place out empties the store's copy, so a later room start does not jump back to
    // it.
    const ResumePlace place = *std::exchange(store->resumePlace, std::nullopt);
    if (auto* moves = engine().findFirst<Moves>(); moves && place.view > 0)
        moves->showRoomView(place.view);
    // closeUp counts from 1: 1 puts the strip at x 0, and 3 at two view widths. With 0 the strip
    // stays where it is.
    if (auto* strip = PanelItems.get(); strip && place.closeUp > 0)
        strip->setLocalPosition({static_cast<float>(place.closeUp - 1) * kViewWidth, 0, 0});
    const int slot = place.selected;
    // The range test comes first because the slot number is turned into flag numbers. An item that
    // is no longer held is not selected again.
    if (validSlot(slot) && store->flags[obtainedFlag(slot)] && !store->flags[usedUpFlag(slot)])
        selectSlot(slot);
}

void ItemWaku::tapSlot(int slot) {
    if (!validSlot(slot)) return;
    auto* store = FlagManager::Instance(engine());
    if (!store) return;
    const auto& flags = store->flags;
    // Read as the slot always did: selected, then obtained, then used up.
    if (!flags[selectedFlag(slot)] && flags[obtainedFlag(slot)] && !flags[usedUpFlag(slot)]) {
        clickFor(engine(), slot);
        selectSlot(slot);
    } else if (flags[selectedFlag(slot)] && flags[obtainedFlag(slot)] && !flags[usedUpFlag(slot)]) {
        clickFor(engine(), slot);
        deselectSlot(slot);
    }
}

// Writes all ten flags in one pass, which keeps at most one item selected without a separate
// deselect. With no flag store the frames still change.
void ItemWaku::selectSlot(int slot) {
    if (!validSlot(slot)) return;
    if (auto* store = FlagManager::Instance(engine()))
        for (int n = 1; n <= kSlots; ++n)
            store->flags[selectedFlag(n)] = n == slot;
    for (int n = 1; n <= kSlots; ++n)
        setFrame(n, n == slot);
}

void ItemWaku::deselectSlot(int slot) {
    if (!validSlot(slot)) return;
    if (auto* store = FlagManager::Instance(engine())) store->flags[selectedFlag(slot)] = false;
    setFrame(slot, false);
}

void ItemWaku::ITEM_CLOSE() {
    playSE(engine(), kSelectSound);
    if (auto* strip = PanelItems.get()) strip->setLocalPosition({kClosedItemStripX, 0, 0});
    clearSelection();
    hideAllFrames();
}

// Does no range test of its own, so callers must pass 1 to 10.
void ItemWaku::setFrame(int slot, bool shown) {
    if (auto* frame = Waku[static_cast<std::size_t>(slot - 1)].get()) frame->setActive(shown);
}

void ItemWaku::clearSelection() {
    if (auto* store = FlagManager::Instance(engine()))
        for (int n = 1; n <= kSlots; ++n)
            store->flags[selectedFlag(n)] = false;
}

void ItemWaku::hideAllFrames() {
    for (int n = 1; n <= kSlots; ++n)
        setFrame(n, false);
}

void ItemWaku::describe(engine::ClassBuilder<ItemWaku>& c) {
    for (int n = 1; n <= kSlots; ++n)
        c.field("Waku" + std::to_string(n), &ItemWaku::Waku, static_cast<std::size_t>(n - 1));
    c.field("PanelItems", &ItemWaku::PanelItems);
    for (int n = 1; n <= kSlots; ++n) {
        char name[16];
        // Padding to two digits gives ITEM03waku, ITEM03wakuON and ITEM03wakuOFF for slot 3. The
        // ten characters and the closing zero fit in the buffer.
        std::snprintf(name, sizeof name, "ITEM%02dwaku", n);
        std::string base = name;
        c.op(base, [n](ItemWaku& w) { w.tapSlot(n); });
        c.op(base + "ON", [n](ItemWaku& w) { w.selectSlot(n); });
        c.op(base + "OFF", [n](ItemWaku& w) { w.deselectSlot(n); });
    }
    c.op("ITEM_CLOSE", &ItemWaku::ITEM_CLOSE);
}

}  // namespace game
