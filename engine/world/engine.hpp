#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/trace.hpp"
#include "engine/drawing/canvas_transform.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/store/store.hpp"
#include "engine/world/overlay.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/tween.hpp"

namespace engine {

class Button;
class PointerPath;
class SceneReadAhead;
class Settings;
struct KnownObject;

struct EngineConfig {
    std::filesystem::path assetsDir;
    std::string firstScene = "splash";
};

// The world of game objects and the frame. A backend owns the loop: it hands input to the
// engine, calls tick() once per frame and draws what render() lists; game time advances only
// through tick().
//
// Threads: an engine, its objects and its services are used by one thread at a time, with no
// locks. It may change threads when the hand-over is ordered (the first thread is joined, or
// hands over through a future or a mutex): the desktop makes the engine and runs the first
// scene's starts on its start thread, then plays on the main thread; the headless runner and
// the browser make and play it on one. So nothing that belongs to one engine is kept in a
// static or a thread_local: it lives in the engine, or in one of its services (service<T>()).
// Engines side by side, each on its own thread (the content checker's search), share nothing
// but what is read-only. Work the engine hands to other threads (reading a scene ahead,
// decoding pictures, writing the store) touches none of its objects (docs/architecture.md).
//
// The members are defined by job, each group below naming its file: engine.cpp (making and
// ending the engine, objects, lifetime, services), engine_scenes.cpp, engine_frame.cpp,
// engine_draw.cpp, engine_input.cpp, idle.cpp and picture_forecast.cpp.
class Engine final {
  public:
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    Engine(Registry& registry, Platform& platform, Store& store, Log& log, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- scenes (engine_scenes.cpp) ---
    // Loads the first scene at once. False when its file was refused.
    bool startFirstScene();
    // Replaces the current scene at once (objects that survive stay). False, with the reasons
    // in the log and the current scene untouched, when the file is refused.
    bool loadSceneNow(const std::string& name);
    // Asks for a scene change at the end of this frame.
    void loadScene(const std::string& name);
    const std::string& sceneName() const { return m_sceneName; }
    // Asked before a frame-end scene change: false while the scene's files are still on their
    // way (the browser fetches them per scene). The change then waits until a retry finds
    // them there.
    void setSceneReady(std::function<bool(const std::string& name)> ready) {
        m_sceneReady = std::move(ready);
    }
    // A requested change that the check above held back; the backend holds its frames
    // meanwhile.
    bool sceneChangeWaiting() const { return m_sceneWaiting; }
    // Tries the held-back change again, as the end of a frame would.
    void retrySceneChange();
    std::filesystem::path scenePath(const std::string& name) const;
    // A change to this scene will likely be asked for soon (a fade towards it has begun): with a
    // read-ahead, its file is read and checked meanwhile, away from the frame. Nothing the game
    // sees changes: the load finds what it would have found reading the file then.
    void expectScene(const std::string& name);
    // Hands the engine a read-ahead (the window's runs on a thread); without one, expectScene()
    // does nothing and every scene is read when it loads (the headless runner, tests).
    void setSceneReadAhead(std::unique_ptr<SceneReadAhead> readAhead);

    // --- objects (engine.cpp) ---
    // The first active object of that name, or nothing.
    GameObject* findObject(std::string_view name) const;
    // Any live object of that name, active or not (scripts and tests).
    GameObject* findAnyObject(std::string_view name) const;
    // The first active object's component of that type, in load order.
    template <class T>
    T* findFirst() const {
        for (auto& o : m_objects)
            if (o->alive() && o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    Component* findFirst(std::string_view className) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

    // --- lifetime (engine.cpp) ---
    // Destroys the object with its children and components: at once for every lookup and
    // call-in, its memory at the end of the frame. With a delay, that much game time later.
    void destroy(GameObject& object, double delay = 0);
    void destroy(Component& component);
    // The object's whole tree stays when the scene changes.
    void markSurvive(GameObject& object);

    // --- time ---
    double time() const { return m_time; }
    float deltaTime() const { return m_deltaTime; }
    std::uint64_t frame() const { return m_frame; }

    // --- frame (engine_frame.cpp) ---
    // Runs one frame of dt seconds: scene starts, updates, delayed calls, routines, tweens,
    // the scene change, removals, the store's commit.
    void tick(double dt);
    // Scene starts that are due run before any input or update reaches the scene.
    void runPendingStarts();

    // --- drawing (engine_draw.cpp) ---
    // Lists what the frame shows: the UI in tree order, then the immediate-mode pass. The UI's
    // items are kept between frames and listed anew only after something they show changed
    // (an object made, gone, shown, hidden or moved, a component enabled or gone, a drawn field
    // of a widget set; engine/drawing/draw.hpp): a frame in which nothing changed walks no tree.
    void render(DrawList& list);
    void setScreenSize(float width, float height) {
        m_screenWidth = width;
        m_screenHeight = height;
    }
    float screenWidth() const { return m_screenWidth; }
    float screenHeight() const { return m_screenHeight; }
    // Where an object lies on the canvas: the rect it is drawn in before its turn
    // (canvasTransform(object).rotation() degrees about the rect's centre).
    RectF canvasRect(const GameObject& object) const;
    // How the object's own units are placed on the canvas, through its parents
    // (engine/drawing/canvas_transform.hpp): what drawing, canvasRect and the pointer's hit test
    // use.
    CanvasTransform canvasTransform(const GameObject& object) const;
    // The canvas itself, from whose middle the scene's top objects are placed.
    static constexpr CanvasTransform canvasRoot() {
        return CanvasTransform::canvas(kCanvasWidth, kCanvasHeight);
    }

    // How often the kept lists were made anew: the components run each frame, those with an
    // immediate-mode pass, the UI's draw items (benchmarks).
    struct ListBuilds {
        std::uint64_t updating = 0;
        std::uint64_t drawingGui = 0;
        std::uint64_t drawItems = 0;
    };
    const ListBuilds& listBuilds() const { return m_listBuilds; }
    // Checking: each tick and each render also make every kept list afresh and log an error
    // naming the first difference when a kept one is stale (tests).
    void setCheckKeptLists(bool check) { m_checkKeptLists = check; }

    // --- idle (idle.cpp) ---
    // How much game time may pass before the next frame must run, when no input comes: 0
    // while anything moves (a scene start or change, a tween, a routine, a component or layer
    // whose per-frame work does not say it is still), else the time to the next delayed call
    // or timed change of a component or layer, Component::kStill when nothing is due. A change
    // from outside the engine (input, the network) needs frames of its own.
    double stillFor() const;

    // --- pictures (picture_forecast.cpp) ---
    // What the scene may show soon, likeliest first (engine/world/picture_forecast.cpp): what the
    // components forecast, in load order, then the pictures of the scene's hidden objects
    // that lie on the canvas (windows and covers a tap may open). The backends decode ahead
    // what their budget holds of it.
    void forecastPictures(std::vector<std::string>& paths) const;

    // --- calls (engine_frame.cpp) ---
    // Calls a no-argument operation of the component by its bound name after a delay of game
    // time. An unknown name is logged and nothing is scheduled.
    void invoke(Component& component, std::string_view op, double delay);
    // Runs until done, resumed once per frame while its component lives.
    void startRoutine(Component& owner, Routine routine);
    Tweens& tweens() { return m_tweens; }

    // --- input (engine_input.cpp) ---
    // The pointer in canvas coordinates, as a backend hands it over; `finger` tells touches
    // apart (the mouse is 0) and `seconds` is the input's time stamp. What a press reaches,
    // what a drag moves and when a press and a release make a tap is decided in
    // engine/input/pointer_target.hpp, for every backend alike.
    void pointerDown(float x, float y, int finger = 0, double seconds = 0);
    void pointerMove(float x, float y, int finger = 0, double seconds = 0);
    // True when the release made a tap that reached something.
    bool pointerUp(float x, float y, int finger = 0, double seconds = 0);
    void pointerCancel();
    PointerPath& pointer() { return *m_pointer; }
    // A finger's tap at a canvas point: a press and a release there. True when it reached
    // something (a button, a drop-down, an overlay).
    bool tap(float x, float y);
    // A finger's tap at the centre of the object's visible part; false, doing nothing, when
    // a finger cannot reach the object there (engine/input/pointer_target.hpp says why).
    bool tapObject(GameObject& object);
    // What a tap on the button does: all its bindings, or none of them. A tap with a binding
    // that changes the scene is refused whole while the gate says no change may start.
    // False when refused.
    bool click(Button& button);
    // Whether a scene change may start now (the game's fader says no while one runs). Without
    // a gate every change may start.
    void setSceneChangeGate(std::function<bool()> gate) { m_sceneChangeGate = std::move(gate); }
    bool sceneChangeMayStart() const { return !m_sceneChangeGate || m_sceneChangeGate(); }
    void pressBack();
    bool backKeyDown() const { return m_backDown; }
    void setPaused(bool paused);
    bool paused() const { return m_paused; }

    // --- overlays (engine_input.cpp) ---
    // Layers above the scene (engine/world/overlay.hpp), each above those added before. The caller
    // keeps the layer alive until it removes it.
    void addOverlay(Overlay& overlay);
    void removeOverlay(Overlay& overlay);
    // The topmost layer that takes every press now, or none.
    Overlay* capturingOverlay() const;
    bool pointerCaptured() const { return capturingOverlay() != nullptr; }

    // --- services (engine.cpp) ---
    Registry& registry() { return m_registry; }
    Platform& platform() { return m_platform; }
    SystemInfo& system() { return m_platform.system(); }
    Store& store() { return m_store; }
    Log& log() { return m_log; }
    Trace& trace() { return m_trace; }
    const std::filesystem::path& assetsDir() const { return m_config.assetsDir; }
    // Opens an http or https page; any other address is refused and logged.
    bool openUrl(const std::string& url);
    void quit();
    // A service that plugs into the engine from outside its core (advertising, say), one of
    // each type: made (`T(Engine&)`) at its first use, gone with the engine after its objects
    // and before its other parts, so that everything it calls back into still stands.
    template <class T>
    T& service() {
        const void* key = serviceKey<T>();
        for (auto& [k, s] : m_services.list)
            if (k == key) return static_cast<ServiceHolder<T>&>(*s).value;
        auto holder = std::make_unique<ServiceHolder<T>>(*this);
        T& value = holder->value;
        m_services.list.emplace_back(key, std::move(holder));
        return value;
    }
    // settings.json of the assets folder, read at the first use.
    const Settings& settings() const;
    bool quitRequested() const { return m_quit; }
    std::shared_ptr<Texture> createTexture(int width, int height,
                                           TextureFormat format = TextureFormat::Rgba32);

  private:
    friend class SceneBuilder;
    friend class GameObject;
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct ServiceHolder final : ServiceBase {
        explicit ServiceHolder(Engine& engine) : value(engine) {}
        T value;
    };
    template <class T>
    static const void* serviceKey() {
        static const char key = 0;
        return &key;
    }
    struct Delayed {
        double due;
        std::uint64_t order;
        Ref<Component> component;
        Ref<GameObject> object;  // for a delayed destroy
        const OpInfo* op;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine routine;
        std::uint64_t startedFrame;
    };

    // Objects and their lifetime (engine.cpp).
    void adopt(std::unique_ptr<GameObject> object);
    void markDestroyed(GameObject& object);
    void sweep();
    // The frame (engine_frame.cpp). Which components run each frame changes only when an
    // object comes, goes, or is shown or hidden, or a component goes: then the lists below are
    // made anew before their next use.
    void objectsChanged() { ++m_objectsVersion; }
    void listComponents(std::vector<Component*>& list, std::uint64_t& version, bool gui) const;
    void makeComponentList(std::vector<Component*>& list, bool gui) const;
    void checkComponentList(const std::vector<Component*>& kept, bool gui) const;
    void runDelayed();
    void runRoutines();
    // Scenes (engine_scenes.cpp).
    void performSceneChange();
    // Drawing (engine_draw.cpp).
    void listDrawItems(DrawList& list) const;
    void checkDrawItems() const;
    void collectDraw(const GameObject& object, DrawList& list, const CanvasTransform& parent) const;

    Registry& m_registry;
    Platform& m_platform;
    Store& m_store;
    EngineConfig m_config;
    Log& m_log;
    int m_logListener = 0;
    Trace m_trace;
    Tweens m_tweens{m_trace};

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_updating;  // those with a per-frame update, in load order
    std::uint64_t m_updatingVersion = 0;
    mutable std::vector<Component*> m_drawingGui;  // those with an immediate-mode pass
    mutable std::uint64_t m_drawingGuiVersion = 0;
    std::uint64_t m_objectsVersion = 1;
    // The UI's items as last listed, and the marks they were listed at.
    mutable DrawList m_drawItems;
    mutable std::uint64_t m_drawItemsVersion = 0;
    mutable std::uint64_t m_drawItemsChanges = 0;
    mutable ListBuilds m_listBuilds;
    bool m_checkKeptLists = false;
    std::vector<Delayed> m_delayed;
    std::vector<RunningRoutine> m_routines;
    std::uint64_t m_delayedOrder = 0;
    std::string m_sceneName;
    std::string m_requestedScene;
    bool m_needsSweep = false;
    bool m_sceneWaiting = false;
    std::function<bool(const std::string& name)> m_sceneReady;
    std::function<bool()> m_sceneChangeGate;
    std::unique_ptr<SceneReadAhead> m_readAhead;
    // The read-ahead begun last and not yet loaded: named again with the same survivors (a
    // scene that names where it leads as it starts, then its fade does), it is not begun anew.
    std::string m_expectedScene;
    std::vector<KnownObject> m_expectedKnown;

    double m_time = 0;
    float m_deltaTime = 0;
    std::uint64_t m_frame = 0;
    bool m_backDown = false;
    bool m_backPressed = false;
    bool m_paused = false;
    bool m_quit = false;
    float m_screenWidth = kCanvasWidth;
    float m_screenHeight = kCanvasHeight;
    mutable std::unique_ptr<Settings> m_settings;
    std::vector<Overlay*> m_overlays;
    std::unique_ptr<PointerPath> m_pointer;
    // Last: they go first, the latest first, while everything they call back into stands.
    struct Services {
        std::vector<std::pair<const void*, std::unique_ptr<ServiceBase>>> list;
        ~Services() {
            while (!list.empty())
                list.pop_back();
        }
    } m_services;
};

}  // namespace engine
