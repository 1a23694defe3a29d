// What a frame shows: the UI's draw items, kept between frames, the immediate-mode pass and
// the layers above; and where an object lies on the canvas.
#include "engine/world/engine.hpp"

#include <string>

namespace engine {

// --- drawing ---

void Engine::collectDraw(const GameObject& o, DrawList& list, const CanvasTransform& parent) const {
    // A dead or inactive object ends the walk here, so its whole subtree stays out of the list
    // whatever the children's own flags say.
    if (!o.alive() || !o.m_active) return;
    const auto& t = o.m_transform;
    // Children of a turned parent turn with it about the parent's centre.
    const CanvasTransform placed = parent.child(t);
    const RectF rect = placed.rect(t);
    static const RectF canvas{0, 0, kCanvasWidth, kCanvasHeight};
    // Being off the canvas skips only the object's own components; its children are still visited,
    // as they may lie on it. The rotation travels apart from the rect, so the rect alone can't
    // rule out a turned object, and that one is drawn without the test.
    if (rect.intersects(canvas) || placed.rotation() != 0) {
        DrawItem at;
        at.rect = rect;
        at.rotation = placed.rotation();
        at.object = &o;
        for (auto& c : o.m_components)
            if (c->alive() && c->m_enabled) c->draw(list, at, placed.scale());
    }
    for (auto* child : o.m_children)
        collectDraw(*child, list, placed);
}

void Engine::listDrawItems(DrawList& list) const {
    list.clear();
    // Walks start at the roots only: a child is reached through its parent, which gives it the
    // right transform and puts its items after the parent's.
    for (auto& o : m_objects)
        if (!o->m_parent) collectDraw(*o, list, canvasRoot());
}

namespace {
bool sameItem(const DrawItem& a, const DrawItem& b) {
    auto sameText = [](const std::string* x, const std::string* y) {
        // Equal text in two different strings counts as the same, and null matches only null.
        return x == y || (x && y && *x == *y);
    };
    return a.kind == b.kind && a.screenSpace == b.screenSpace && a.rect.x == b.rect.x &&
           a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
           a.rotation == b.rotation && a.color == b.color && sameText(a.path, b.path) &&
           sameText(a.text, b.text) && a.fontSize == b.fontSize && a.align == b.align &&
           a.bold == b.bold && a.preserveAspect == b.preserveAspect && a.texture == b.texture &&
           a.object == b.object;
}
}  // namespace

void Engine::checkDrawItems() const {
    DrawList fresh;
    listDrawItems(fresh);
    const auto& kept = m_drawItems.items;
    std::size_t i = 0;
    while (i < kept.size() && i < fresh.items.size() && sameItem(kept[i], fresh.items[i]))
        ++i;
    if (i == kept.size() && i == fresh.items.size()) return;
    // The shorter list may have run out: with 5 kept, 3 fresh and the first 3 alike, i is 3 and
    // the item named is kept[3].
    const DrawItem& at = i < fresh.items.size() ? fresh.items[i] : kept[i];
    m_log.error("kept draw list is stale at item " + std::to_string(i) + " (" +
                static_cast<const GameObject*>(at.object)->name() +
                "): " + std::to_string(kept.size()) + " kept, " +
                std::to_string(fresh.items.size()) + " listed afresh");
}

void Engine::render(DrawList& list) {
    // Read before listing, so a change counted during the listing still differs from the stored
    // number and brings a rebuild next frame.
    const std::uint64_t changes = drawnChanges();
    if (m_drawItemsVersion != m_objectsVersion || m_drawItemsChanges != changes) {
        listDrawItems(m_drawItems);
        m_drawItemsVersion = m_objectsVersion;
        m_drawItemsChanges = changes;
        ++m_listBuilds.drawItems;
    } else if (m_checkKeptLists) {
        checkDrawItems();
    }
    // The pass and the layers add to the caller's copy, so the kept list holds the scene's items
    // alone and can serve the next frame.
    list.items.assign(m_drawItems.items.begin(), m_drawItems.items.end());
    Gui gui(list, m_screenWidth, m_screenHeight);
    // The pass draws only: nothing it calls changes the objects.
    listComponents(m_drawingGui, m_drawingGuiVersion, true);
    bool learned = false;
    for (Component* c : m_drawingGui) {
        if (!c->m_enabled || !c->m_started) continue;
        const bool plain = c->m_plainGui;
        c->onGui(gui);
        learned = learned || plain != c->m_plainGui;
    }
    // A component found to draw nothing here leaves the list when the zeroed version makes the
    // next call build it anew.
    if (learned) m_drawingGuiVersion = 0;
    for (const Overlay* overlay : m_overlays)
        overlay->draw(list, m_screenWidth, m_screenHeight);
}

CanvasTransform Engine::canvasTransform(const GameObject& object) const {
    // Composes from the root down as collectDraw does, but without its active test, so a hidden
    // object has a place too.
    if (!object.m_parent) return canvasRoot().child(object.m_transform);
    return canvasTransform(*object.m_parent).child(object.m_transform);
}

RectF Engine::canvasRect(const GameObject& object) const {
    return canvasTransform(object).rect(object.m_transform);
}

}  // namespace engine
