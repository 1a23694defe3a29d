// The engine itself: making and ending it, finding and adopting objects, their lifetime,
// and the services it offers the game (pages, quitting, settings, textures).
#include "engine/world/engine.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/settings.hpp"
#include "engine/input/pointer_target.hpp"
#include "engine/world/scene_loader.hpp"

namespace engine {

// The log and the store come from outside and may outlive the engine. The callbacks hooked in here
// capture this, so the destructor has to unhook both.
Engine::Engine(Registry& registry, Platform& platform, Store& store, Log& log, EngineConfig config)
    : m_registry(registry),
      m_platform(platform),
      m_store(store),
      m_config(std::move(config)),
      m_log(log) {
    m_pointer = std::make_unique<PointerPath>(*this);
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

Engine::~Engine() {
    m_log.removeListener(m_logListener);
    m_store.setObserver({});
    m_routines.clear();
    // Everything is marked dead before the first onDestroy() runs, so a lookup made from one finds
    // no object, whatever the order. Memory goes only after the last of them.
    for (auto& o : m_objects)
        markDestroyed(*o);
    for (auto& o : m_objects)
        for (auto& c : o->m_components)
            c->onDestroy();
    m_objects.clear();
}

// --- objects ---

GameObject* Engine::findObject(std::string_view name) const {
    // Names need not be unique: the earliest match in m_objects wins.
    for (auto& o : m_objects)
        if (o->alive() && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::findAnyObject(std::string_view name) const {
    for (auto& o : m_objects)
        if (o->alive() && o->name() == name) return o.get();
    return nullptr;
}

Component* Engine::findFirst(std::string_view className) const {
    for (auto& o : m_objects)
        if (o->alive() && o->activeInHierarchy())
            for (auto& c : o->m_components)
                if (c->alive() && c->className() == className) return c.get();
    return nullptr;
}

// Takes ownership; the version bump makes the kept component lists be rebuilt before their next
// use.
void Engine::adopt(std::unique_ptr<GameObject> object) {
    m_objects.push_back(std::move(object));
    objectsChanged();
}

// --- lifetime ---

void Engine::markDestroyed(GameObject& object) {
    // An object already dead has had its tree marked, so a second destroy ends here.
    if (!object.m_token->alive) return;
    object.m_token->alive = false;
    for (auto& c : object.m_components)
        c->m_token->alive = false;
    for (auto* child : object.m_children)
        markDestroyed(*child);
    // Only flags change here. The memory stays until sweep(), so a loop over m_objects may destroy
    // objects as it goes.
    m_needsSweep = true;
    objectsChanged();
}

void Engine::destroy(GameObject& object, double delay) {
    if (delay > 0) {
        // The null op marks the entry as a destroy rather than a call. At time 12 a delay of 1.5
        // makes it due at 13.5, and it lapses if the object dies sooner.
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

void Engine::markSurvive(GameObject& object) {
    // The flag sits on the root, so marking any child keeps the whole tree.
    object.root().m_survives = true;
}

void Engine::sweep() {
    if (!m_needsSweep) return;
    // Cleared before the work, so a destroy() made from an onDestroy() asks for another sweep.
    m_needsSweep = false;
    // These are raw pointers and alive() reads the component, so dead ones must leave the list
    // before their memory is freed below.
    std::erase_if(m_pendingStart, [](Component* c) { return !c->alive(); });
    std::erase_if(m_routines, [](const RunningRoutine& r) { return !r.owner; });
    // A call lives as long as its component, a delayed destroy as long as its object.
    std::erase_if(m_delayed, [](const Delayed& d) { return d.op ? !d.component : !d.object; });
    for (auto& o : m_objects) {
        auto& comps = o->m_components;
        // An object's dead components all hear onDestroy() before any of them is freed.
        for (auto& c : comps)
            if (!c->alive()) c->onDestroy();
        std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    }
    // Live parents drop their dead children while every object is still allocated, since the test
    // reads the parent too. Dead parents need no tidying: they go in the same pass below.
    for (auto& o : m_objects)
        if (!o->alive() && o->m_parent && o->m_parent->alive())
            std::erase(o->m_parent->m_children, o.get());
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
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
    // Repeated calls reach the platform and the trace only once.
    if (m_quit) return;
    m_quit = true;
    if (m_trace.enabled()) m_trace.emit("quit");
    m_platform.quit();
}

const Settings& Engine::settings() const {
    // Made on first use, which is why the member is mutable; the reference then holds for the
    // engine's life.
    if (!m_settings)
        m_settings = std::make_unique<Settings>(m_config.assetsDir / "settings.json", m_log);
    return *m_settings;
}

std::shared_ptr<Texture> Engine::createTexture(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format);
}

}  // namespace engine
