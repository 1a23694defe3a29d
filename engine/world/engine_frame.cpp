// The frame: scene starts, the per-frame updates, delayed calls and routines, and the kept
// lists of components that run each frame.
#include "engine/world/engine.hpp"

#include <algorithm>
#include <string>

namespace engine {

namespace {
// Delayed calls fall due when their time is reached; the epsilon absorbs the rounding of
// summed frame times (120 frames of 1/60 s are 2 s).
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// --- frame ---

void Engine::runPendingStarts() {
    if (m_pendingStart.empty()) return;
    // A component on a hidden object starts once the object is shown; until then it stays in
    // the list, which is compacted in place so that a steady frame allocates nothing. Starts
    // may wake more components meanwhile: they join the end of the list and start in turn.
    std::size_t kept = 0;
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
    m_backDown = std::exchange(m_backPressed, false);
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
    for (std::size_t i = 0; i < m_updating.size(); ++i) {
        Component* c = m_updating[i];
        if (!c->m_enabled || !c->m_started) continue;
        if (m_updatingVersion != m_objectsVersion &&
            (!c->alive() || !c->gameObject().activeInHierarchy()))
            continue;
        const bool plain = c->m_plainUpdate;
        c->update();
        learned = learned || plain != c->m_plainUpdate;
    }
    // A component whose update turned out to do nothing leaves the list.
    if (learned) m_updatingVersion = 0;

    runDelayed();
    runRoutines();
    m_tweens.advance(m_deltaTime);
    performSceneChange();
    sweep();
    m_store.commitIfChanged();

    m_backDown = false;
    ++m_frame;
    m_time += dt;
    m_trace.setClock(m_frame, m_time);
}

void Engine::runDelayed() {
    // Calls that fall due may schedule more; those wait at least until the next frame.
    std::vector<Delayed> due;
    for (auto& d : m_delayed)
        if (d.due <= m_time + kTimeEpsilon) due.push_back(d);
    if (due.empty()) return;
    std::erase_if(m_delayed, [&](const Delayed& d) { return d.due <= m_time + kTimeEpsilon; });
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) {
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
        if (!r.owner || r.startedFrame == m_frame) continue;
        r.routine.resume();
    }
    std::erase_if(m_routines,
                  [&](const RunningRoutine& r) { return r.routine.done() || !r.owner; });
}

void Engine::invoke(Component& component, std::string_view op, double delay) {
    const OpInfo* info = component.classInfo().op(op);
    if (!info || info->arg != ArgKind::None) {
        m_log.error(component.className() + ": no operation \"" + std::string(op) +
                    "\" to call by name");
        return;
    }
    m_delayed.push_back(
        Delayed{m_time + delay, m_delayedOrder++, component.ref(), Ref<GameObject>(), info});
}

void Engine::startRoutine(Component& owner, Routine routine) {
    if (routine.done()) return;
    m_routines.push_back(RunningRoutine{owner.ref(), std::move(routine), m_frame});
}

// --- the kept lists of components ---

// The components of every live, shown object, in load order, but for those whose per-frame
// work (update, or the immediate-mode pass) turned out to be nothing.
void Engine::listComponents(std::vector<Component*>& list, std::uint64_t& version, bool gui) const {
    if (version == m_objectsVersion) {
        if (m_checkKeptLists) checkComponentList(list, gui);
        return;
    }
    version = m_objectsVersion;
    makeComponentList(list, gui);
    ++(gui ? m_listBuilds.drawingGui : m_listBuilds.updating);
}

void Engine::makeComponentList(std::vector<Component*>& list, bool gui) const {
    list.clear();
    for (auto& o : m_objects) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (auto& c : o->m_components)
            if (c->alive() && !(gui ? c->m_plainGui : c->m_plainUpdate)) list.push_back(c.get());
    }
}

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

}  // namespace engine
