/*
 * Runs the game's objects: loads scenes, steps components each frame, lists what to draw and
 * passes on input. Destroying only marks objects and components dead; sweep() later tells the
 * components and frees the memory, so raw pointers stay usable within a pass. tick() fixes the
 * order of a frame: starts, overlays, updates, delayed calls, routines, tweens, scene change,
 * sweep and store commit. The lists of components and draw items are kept between frames and
 * rebuilt when the object version or the count of drawn changes moves.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/pointer_target.hpp"
#include "engine/scene_loader.hpp"
#include "engine/settings.hpp"
#include "engine/widgets.hpp"

namespace engine {

namespace {
// Delayed calls fall due when their time is reached; the epsilon absorbs the rounding of
// summed frame times (120 frames of 1/60 s are 2 s).
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine(Registry& registry, Platform& platform, Store& store, Log& log, EngineConfig config)
    : m_registry(registry),
      m_platform(platform),
      m_store(store),
      m_config(std::move(config)),
      m_log(log) {
    m_pointer = std::make_unique<PointerPath>(*this);
    // Both observers capture this engine, so the destructor must detach them before its members
    // go.
    m_logListener = m_log.addListener([this](LogLevel level, std::string_view text) {
        if (m_trace.enabled())
            m_trace.emit("log",
                         {{"level", level == LogLevel::Error ? "error" : "info"}, {"text", text}});
    });
    m_store.setObserver(Store::Observer{[this](std::string_view key, int value) {
                                            if (m_trace.enabled())
                                                m_trace.emit("store", {{"key", key}, {"v", value}});
                                        },
                                        [this](std::size_t keys) {
                                            if (m_trace.enabled())
                                                m_trace.emit("commit", {{"keys", keys}});
                                        }});
}

// The order matters. Log and store are detached first, so that teardown writes no trace through
// them. Everything is marked dead before the first onDestroy(), so a component sees its neighbours
// as already gone, yet their memory remains until the last call has returned.
Engine::~Engine() {
    m_log.removeListener(m_logListener);
    m_store.setObserver({});
    m_routines.clear();
    for (auto& o : m_objects)
        markDestroyed(*o);
    for (auto& o : m_objects)
        for (auto& c : o->m_components)
            c->onDestroy();
    m_objects.clear();
}

// --- scenes ---

std::filesystem::path Engine::scenePath(const std::string& name) const {
    return m_config.assetsDir / "scenes" / (name + ".json");
}

// Loads at once, without asking m_sceneReady or waiting for the end of a frame.
bool Engine::startFirstScene() {
    return loadSceneNow(m_config.firstScene);
}

// Only notes the name; performSceneChange() acts on it at the end of the tick. Of several requests
// in one frame the last one wins, and an empty name counts as no request.
void Engine::loadScene(const std::string& name) {
    m_requestedScene = name;
}

// May be called repeatedly: reading starts anew only when the name or the set of survivors differs
// from the last time. The survivors count because the scene is checked against them, so a result
// for another set would not hold.
void Engine::expectScene(const std::string& name) {
    if (!m_readAhead) return;
    auto known = SceneBuilder::survivors(*this);
    if (name == m_expectedScene && known == m_expectedKnown) return;
    m_expectedScene = name;
    m_expectedKnown = known;
    m_readAhead->begin(name, scenePath(name), std::move(known));
}

void Engine::setSceneReadAhead(std::unique_ptr<SceneReadAhead> readAhead) {
    m_readAhead = std::move(readAhead);
}

bool Engine::loadSceneNow(const std::string& name) {
    // Everything is checked before anything of the current scene goes away: read ahead when it
    // was, against the same survivors, else now.
    std::optional<SceneDesc> scene;
    std::optional<CheckedScene> ahead;
    if (m_readAhead) ahead = m_readAhead->take(name, SceneBuilder::survivors(*this));
    // Forgotten whether or not the read-ahead had a result, so that a later expectation of the
    // same scene starts a new reading.
    m_expectedScene.clear();
    m_expectedKnown.clear();
    if (ahead) {
        // Errors found during the read-ahead were collected with its result and are logged now
        // that the scene is really wanted.
        for (auto& e : ahead->errors)
            m_log.error(e);
        scene = std::move(ahead->scene);
        ahead.reset();
    } else {
        scene = SceneBuilder::parse(*this, scenePath(name), name);
    }
    // Nothing has been destroyed yet, so a scene that fails its check leaves the current one
    // running.
    if (!scene) return false;
    // Testing the roots is enough: markDestroyed() goes down to the children, and markSurvive()
    // sets its flag on the root.
    for (auto& o : m_objects)
        if (o->alive() && !o->m_parent && !o->m_survives) markDestroyed(*o);
    // Pending calls of the old scene die with their components; the rest keep their time.
    sweep();
    m_sceneName = name;
    // The old objects have been swept by now, so their onDestroy() calls come before the new
    // scene's objects exist.
    SceneBuilder::instantiate(*this, *scene);
    if (m_trace.enabled()) m_trace.emit("scene", {{"name", name}});
    return true;
}

void Engine::performSceneChange() {
    m_sceneWaiting = false;
    if (m_requestedScene.empty()) return;
    // While the gate says no, the request stays and is tried again on the next tick or by
    // retrySceneChange().
    if (m_sceneReady && !m_sceneReady(m_requestedScene)) {
        m_sceneWaiting = true;
        return;
    }
    // The request is cleared before loading, so a scene that fails is not tried again every frame,
    // and a request made during the load is kept for the next change.
    std::string name = std::exchange(m_requestedScene, {});
    loadSceneNow(name);
}

// Works apart from tick(), so it sweeps for itself whatever the change left marked.
void Engine::retrySceneChange() {
    performSceneChange();
    sweep();
}

// With duplicate names the earliest adopted object wins. Hidden ones are passed over, including
// those hidden by a parent; findAnyObject() returns these too.
GameObject* Engine::findObject(std::string_view name) const {
    for (auto& o : m_objects)
        if (o->alive() && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::findAnyObject(std::string_view name) const {
    for (auto& o : m_objects)
        if (o->alive() && o->name() == name) return o.get();
    return nullptr;
}

// The class name must match exactly. A disabled component is still found, since only its life and
// its object's visibility are tested.
Component* Engine::findFirst(std::string_view className) const {
    for (auto& o : m_objects)
        if (o->alive() && o->activeInHierarchy())
            for (auto& c : o->m_components)
                if (c->alive() && c->className() == className) return c.get();
    return nullptr;
}

// Ownership moves to the engine. The object itself stays at its address when the list grows, so
// pointers to it hold until it is swept.
void Engine::adopt(std::unique_ptr<GameObject> object) {
    m_objects.push_back(std::move(object));
    objectsChanged();
}

// The components of every live, shown object, in load order, but for those whose per-frame
// work (update, or the immediate-mode pass) turned out to be nothing.
void Engine::listComponents(std::vector<Component*>& list, std::uint64_t& version, bool gui) const {
    // An equal version means that no object change was noted since the list was made. The
    // self-check then compares it with a fresh list but does not replace it.
    if (version == m_objectsVersion) {
        if (m_checkKeptLists) checkComponentList(list, gui);
        return;
    }
    version = m_objectsVersion;
    makeComponentList(list, gui);
    ++(gui ? m_listBuilds.drawingGui : m_listBuilds.updating);
}

// Disabled components are listed too; the loops that use the list test m_enabled at each turn, so
// switching one on or off needs no new list.
void Engine::makeComponentList(std::vector<Component*>& list, bool gui) const {
    list.clear();
    for (auto& o : m_objects) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto& c : o->m_components)
            if (c->alive() && !(gui ? c->m_plainGui : c->m_plainUpdate)) list.push_back(c.get());
    }
}

// Finds the first entry where the lists part. With A, B, C kept and A, B fresh, the walk stops at
// 2 and the report names C. As the lists differ, at least one of them has an entry there.
void Engine::checkComponentList(const std::vector<Component*>& kept, bool gui) const {
    std::vector<Component*> fresh;
    makeComponentList(fresh, gui);
    if (fresh == kept) return;
    std::size_t i = 0;
    while (i < kept.size() && i < fresh.size() && kept[i] == fresh[i])
        ++i;
    const Component* c = i < fresh.size() ? fresh[i] : kept[i];
    m_log.error(std::string("kept list of components ") + (gui ? "drawing" : "updating") +
                " is stale at entry " + std::to_string(i) + " (" + c->className() + " of " +
                c->gameObject().name() + ")");
}

// --- lifetime ---

void Engine::markDestroyed(GameObject& object) {
    // An object already dead ends the walk here, so destroying it twice does nothing more.
    if (!object.m_token->alive) return;
    object.m_token->alive = false;
    for (auto& c : object.m_components)
        c->m_token->alive = false;
    for (auto* child : object.m_children)
        markDestroyed(*child);
    // The memory stays until sweep(), which does nothing unless this flag is set.
    m_needsSweep = true;
    objectsChanged();
}

// With a delay the object lives on until runDelayed() reaches its time; zero or less marks it dead
// at once. The null operation is what tells this entry from a call made by invoke().
void Engine::destroy(GameObject& object, double delay) {
    if (delay > 0) {
        m_delayed.push_back(
            Delayed{m_time + delay, m_delayedOrder++, Ref<Component>(), object.ref(), nullptr});
        return;
    }
    markDestroyed(object);
}

void Engine::destroy(Component& component) {
    if (!component.m_token->alive) return;
    component.m_token->alive = false;
    m_needsSweep = true;
    objectsChanged();
}

// The flag goes on the root because loadSceneNow() looks only there: keeping a child keeps its
// whole tree.
void Engine::markSurvive(GameObject& object) {
    object.root().m_survives = true;
}

void Engine::sweep() {
    if (!m_needsSweep) return;
    // Cleared before the work, so that a destruction asked for by an onDestroy() sets it again for
    // the next sweep.
    m_needsSweep = false;
    // The waiting lists are pruned first: the pending starts are raw pointers, and asking them
    // alive() needs the components still in memory.
    std::erase_if(m_pendingStart, [](Component* c) { return !c->alive(); });
    std::erase_if(m_routines, [](const RunningRoutine& r) { return !r.owner; });
    // An entry with an operation depends on its component, one without on the object it is to
    // destroy.
    std::erase_if(m_delayed, [](const Delayed& d) { return d.op ? !d.component : !d.object; });
    for (auto& o : m_objects) {
        auto& comps = o->m_components;
        for (auto& c : comps)
            if (!c->alive()) c->onDestroy();
        std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    }
    // Dead children leave the lists of living parents before any object is freed. A parent that
    // dies too can still be asked here, which would fail after the erase below.
    for (auto& o : m_objects)
        if (!o->alive() && o->m_parent && o->m_parent->alive())
            std::erase(o->m_parent->m_children, o.get());
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
}

// --- frame ---

void Engine::runPendingStarts() {
    if (m_pendingStart.empty()) return;
    // A component on a hidden object starts once the object is shown; until then it stays in
    // the list, which is compacted in place so that a steady frame allocates nothing. Starts
    // may wake more components meanwhile: they join the end of the list and start in turn.
    std::size_t kept = 0;
    // The size is read afresh at each turn so that additions are reached. With A hidden, B shown
    // and C hidden, B starts, A and C move to the front, and the list is cut to two.
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i];
        if (!c->alive() || c->m_started) continue;
        if (!c->gameObject().activeInHierarchy()) {
            m_pendingStart[kept++] = c;
            continue;
        }
        c->m_started = true;
        c->start();
    }
    m_pendingStart.resize(kept);
}

void Engine::tick(double dt) {
    m_deltaTime = static_cast<float>(dt);
    // A back press noted between ticks is seen during exactly one tick; several presses before it
    // count as one.
    m_backDown = std::exchange(m_backPressed, false);
    // Trace lines of this tick carry its frame number and the time at which it began.
    m_trace.setClock(m_frame, m_time);

    runPendingStarts();
    // What the layers above the scene tell the game arrives here, on the frame, before the
    // updates.
    for (std::size_t i = 0; i < m_overlays.size(); ++i)
        m_overlays[i]->step(dt);
    // Components created during this pass wait for the next frame. The list is kept between
    // frames and made anew only after objects changed, so that a steady frame allocates
    // nothing and walks no tree. While nothing changes during the pass, every object in it is
    // still alive and shown.
    listComponents(m_updating, m_updatingVersion, false);
    bool learned = false;
    // Components added to the engine during the pass are not in this list, which is not rebuilt
    // before the next tick.
    for (std::size_t i = 0; i < m_updating.size(); ++i) {
        Component* c = m_updating[i];
        if (!c->m_enabled || !c->m_started) continue;
        // Only once the version has moved must each component be asked whether it still lives and
        // is shown, which spares a steady frame the walk up the parents.
        if (m_updatingVersion != m_objectsVersion &&
            (!c->alive() || !c->gameObject().activeInHierarchy()))
            continue;
        // The flag is compared across the call: if update() changed it, the kept list no longer
        // fits. Reading the component afterwards is possible even if it destroyed itself, since
        // freeing waits for the sweep.
        const bool plain = c->m_plainUpdate;
        c->update();
        learned = learned || plain != c->m_plainUpdate;
    }
    // A component whose update turned out to do nothing leaves the list.
    if (learned) m_updatingVersion = 0;

    // The scene change follows everything that may ask for one, so such a request is met in the
    // same tick. The store commits after the sweep, so values written by an onDestroy() go out
    // with this frame.
    runDelayed();
    runRoutines();
    m_tweens.advance(m_deltaTime);
    performSceneChange();
    sweep();
    m_store.commitIfChanged();

    m_backDown = false;
    ++m_frame;
    // Time moves on last, so all work within a tick reads the same m_time.
    m_time += dt;
    // Events between ticks, such as taps, are traced under the coming frame.
    m_trace.setClock(m_frame, m_time);
}

void Engine::runDelayed() {
    // Calls that fall due may schedule more; those wait at least until the next frame.
    std::vector<Delayed> due;
    // Due entries are copied out and removed before the first call, because a call may add to
    // m_delayed while this loop would still be walking it.
    for (auto& d : m_delayed)
        if (d.due <= m_time + kTimeEpsilon) due.push_back(d);
    if (due.empty()) return;
    std::erase_if(m_delayed, [&](const Delayed& d) { return d.due <= m_time + kTimeEpsilon; });
    // Entries due at the same time run in the order in which they were scheduled.
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) {
        // The target is looked up just before its turn, so one destroyed by an earlier call of
        // this batch is skipped.
        if (d.op) {
            if (auto* c = d.component.get()) d.op->call(*c, OpArg{});
        } else if (auto* o = d.object.get()) {
            markDestroyed(*o);
        }
    }
}

void Engine::runRoutines() {
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        auto& r = m_routines[i];
        // A routine is not resumed in the frame that started it. One started from within another
        // during this pass carries the current frame number and waits likewise.
        if (!r.owner || r.startedFrame == m_frame) continue;
        r.routine.resume();
    }
    std::erase_if(m_routines,
                  [&](const RunningRoutine& r) { return r.routine.done() || !r.owner; });
}

// The name is resolved now, so a wrong one is logged where the call is made rather than when it
// falls due. Operations that take an argument are refused, as runDelayed() has none to give.
void Engine::invoke(Component& component, std::string_view op, double delay) {
    const OpInfo* info = component.classInfo().op(op);
    if (!info || info->arg != ArgKind::None) {
        m_log.error(component.className() + ": no operation \"" + std::string(op) +
                    "\" to call by name");
        return;
    }
    // m_time is the start of the current tick, so a delay of 0 from an update() still runs in that
    // tick, while one from a delayed call waits for the next.
    m_delayed.push_back(
        Delayed{m_time + delay, m_delayedOrder++, component.ref(), Ref<GameObject>(), info});
}

void Engine::startRoutine(Component& owner, Routine routine) {
    if (routine.done()) return;
    m_routines.push_back(RunningRoutine{owner.ref(), std::move(routine), m_frame});
}

// --- drawing ---

void Engine::collectDraw(const GameObject& o, DrawList& list, const CanvasTransform& parent) const {
    // The object's own flag is enough: a hidden parent ends the walk here, so its children are not
    // reached.
    if (!o.alive() || !o.m_active) return;
    const auto& t = o.m_transform;
    // Children of a turned parent turn with it about the parent's centre.
    const CanvasTransform placed = parent.child(t);
    const RectF rect = placed.rect(t);
    static const RectF canvas{0, 0, kCanvasWidth, kCanvasHeight};
    // The rect is the unturned one, so it can rule out only upright objects; a long bar lying off
    // the canvas may reach into it when turned.
    if (rect.intersects(canvas) || placed.rotation() != 0) {
        DrawItem at;
        at.rect = rect;
        at.rotation = placed.rotation();
        at.object = &o;
        for (auto& c : o.m_components)
            if (c->alive() && c->m_enabled) c->draw(list, at, placed.scale());
    }
    // Children are visited even when the parent lies off the canvas, as they may sit elsewhere.
    // They are listed after it and so cover it.
    for (auto* child : o.m_children)
        collectDraw(*child, list, placed);
}

void Engine::listDrawItems(DrawList& list) const {
    list.clear();
    // Only parentless objects begin a walk; the others are reached through their parents, or they
    // would be listed twice.
    for (auto& o : m_objects)
        if (!o->m_parent) collectDraw(*o, list, canvasRoot());
}

namespace {
// Texts and paths are compared by content, as an equal string may sit at another address; textures
// and objects are compared by identity.
bool sameItem(const DrawItem& a, const DrawItem& b) {
    auto sameText = [](const std::string* x, const std::string* y) {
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

// Reports the first item that differs and leaves the kept list as it is. With five kept and six
// fresh items that agree on the first five, the walk stops at 5 and the sixth fresh one is named.
void Engine::checkDrawItems() const {
    DrawList fresh;
    listDrawItems(fresh);
    const auto& kept = m_drawItems.items;
    std::size_t i = 0;
    while (i < kept.size() && i < fresh.items.size() && sameItem(kept[i], fresh.items[i]))
        ++i;
    if (i == kept.size() && i == fresh.items.size()) return;
    const DrawItem& at = i < fresh.items.size() ? fresh.items[i] : kept[i];
    m_log.error("kept draw list is stale at item " + std::to_string(i) + " (" +
                static_cast<const GameObject*>(at.object)->name() +
                "): " + std::to_string(kept.size()) + " kept, " +
                std::to_string(fresh.items.size()) + " listed afresh");
}

void Engine::render(DrawList& list) {
    // The count is read before listing, so a change noted by another thread meanwhile makes the
    // next frame list again.
    const std::uint64_t changes = drawnChanges();
    if (m_drawItemsVersion != m_objectsVersion || m_drawItemsChanges != changes) {
        listDrawItems(m_drawItems);
        m_drawItemsVersion = m_objectsVersion;
        m_drawItemsChanges = changes;
        ++m_listBuilds.drawItems;
    } else if (m_checkKeptLists) {
        checkDrawItems();
    }
    // The caller gets a copy, because the immediate-mode pass and the overlays append to it and
    // must not add to the kept items.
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
    // Zero marks the list as out of date, so the next frame leaves out the components found to
    // draw nothing here.
    if (learned) m_drawingGuiVersion = 0;
    for (const Overlay* overlay : m_overlays)
        overlay->draw(list, m_screenWidth, m_screenHeight);
}

// Climbs to the root and composes the placements on the way back, giving the same result as the
// downward walk in collectDraw().
CanvasTransform Engine::canvasTransform(const GameObject& object) const {
    if (!object.m_parent) return canvasRoot().child(object.m_transform);
    return canvasTransform(*object.m_parent).child(object.m_transform);
}

// This is the rect before the object's turn; a turned object may reach beyond it.
RectF Engine::canvasRect(const GameObject& object) const {
    return canvasTransform(object).rect(object.m_transform);
}

// --- input ---

void Engine::pointerDown(float x, float y, int finger, double seconds) {
    m_pointer->press(x, y, finger, seconds);
}

void Engine::pointerMove(float x, float y, int finger, double seconds) {
    m_pointer->move(x, y, finger, seconds);
}

bool Engine::pointerUp(float x, float y, int finger, double seconds) {
    return m_pointer->release(x, y, finger, seconds);
}

void Engine::pointerCancel() {
    m_pointer->cancel();
}

namespace {
// The finger of taps made by code (scripts, tests): no backend's touch has this number.
constexpr int kCodeFinger = -1;
}  // namespace

bool Engine::tap(float x, float y) {
    // A tap made by code is refused while a press is under way, so that it cannot mix with the
    // player's finger.
    if (m_pointer->pressed()) return false;
    m_pointer->press(x, y, kCodeFinger, m_time);
    return m_pointer->release(x, y, kCodeFinger, m_time);
}

bool Engine::tapObject(GameObject& object) {
    // Components still waiting for their start() get it first if they are shown, so the tap meets
    // them ready.
    runPendingStarts();
    const FingerReach reach = fingerReach(*this, object);
    if (!reach.reaches()) return false;
    return tap(reach.at->x, reach.at->y);
}

bool Engine::click(Button& button) {
    if (!button.alive() || !button.enabled() || !button.interactable) return false;
    // Decided before any binding runs, so that a refused tap leaves no trace in the game: no
    // sound, no flag, no banner hidden, no advertisement shown.
    const bool changesScene =
        std::any_of(button.onClick.begin(), button.onClick.end(),
                    [](const Binding& b) { return b.op && b.op->changesScene; });
    // One binding that changes the scene holds back the whole click: with a sound and a scene load
    // on the same button, neither runs.
    if (changesScene && !sceneChangeMayStart()) {
        if (m_trace.enabled())
            m_trace.emit("refused",
                         {{"object", button.gameObject().name()}, {"why", "a scene change runs"}});
        return false;
    }
    button.click();
    return true;
}

// The engine keeps a bare pointer and does not own the overlay, which must be removed before it
// dies. Adding it a second time leaves it in its old place.
void Engine::addOverlay(Overlay& overlay) {
    if (std::find(m_overlays.begin(), m_overlays.end(), &overlay) == m_overlays.end())
        m_overlays.push_back(&overlay);
}

void Engine::removeOverlay(Overlay& overlay) {
    m_pointer->forget(overlay);
    std::erase(m_overlays, &overlay);
}

// Searched from the back, because the overlay added last is drawn on top and so has the first
// claim to the pointer.
Overlay* Engine::capturingOverlay() const {
    for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it)
        if ((*it)->capturesPointer()) return *it;
    return nullptr;
}

void Engine::pressBack() {
    m_backPressed = true;
}

void Engine::setPaused(bool paused) {
    // Starts come first, so that a shown component does not hear of a pause before its start().
    runPendingStarts();
    m_paused = paused;
    // The components are gathered before the first call, since a callback may create or destroy
    // objects. Those that died meanwhile are skipped.
    std::vector<Component*> all;
    for (auto& o : m_objects)
        if (o->alive() && o->activeInHierarchy())
            for (auto& c : o->m_components)
                all.push_back(c.get());
    for (Component* c : all)
        if (c->alive() && c->m_enabled) c->onApplicationPause(paused);
}

// --- services ---

bool Engine::openUrl(const std::string& url) {
    auto lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    bool web = lower.starts_with("http://") || lower.starts_with("https://");
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; });
    if (!web || !clean || url.size() <= (lower.starts_with("https") ? 8u : 7u)) {
        m_log.error("refused to open \"" + url + "\": only http and https pages are opened");
        return false;
    }
    if (m_trace.enabled()) m_trace.emit("open", {{"url", url}});
    return m_platform.openPage(url);
}

void Engine::quit() {
    // A repeated call does nothing, so the platform is told once.
    if (m_quit) return;
    m_quit = true;
    if (m_trace.enabled()) m_trace.emit("quit");
    m_platform.quit();
}

const Settings& Engine::settings() const {
    // The file is read on first use and the result is kept for the engine's life, so later edits
    // to it are not seen.
    if (!m_settings)
        m_settings = std::make_unique<Settings>(m_config.assetsDir / "settings.json", m_log);
    return *m_settings;
}

// The engine keeps no share of the texture. Its holder must keep it alive while draw items point
// to it.
std::shared_ptr<Texture> Engine::createTexture(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format);
}

}  // namespace engine
