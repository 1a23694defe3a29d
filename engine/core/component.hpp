#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {

class Engine;
class GameObject;
class Gui;
struct ClassInfo;
struct DrawItem;
struct DrawList;

// Base of everything attached to a game object: the engine's widgets and the game's
// components. The engine calls the virtual call-ins below; none of them may block, and a
// component never deletes itself or others directly (Engine::destroy defers that).
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_object; }
    Engine& engine() const { return *m_engine; }
    const ClassInfo& classInfo() const { return *m_class; }
    const std::string& className() const;

    // False once the engine destroyed the component (or its object); no call-in runs then.
    bool alive() const { return m_token->alive; }
    bool enabled() const { return m_enabled; }
    // Shows or hides what the component draws too, so it marks the kept draw lists.
    void setEnabled(bool enabled);

    template <class T = Component>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this), m_token);
    }

    // Wake-up: right after the whole scene's objects exist and their fields are resolved,
    // before any component of the scene starts. May destroy this component or its object.
    virtual void awake() {}
    // Scene start: once, before the component's first frame.
    virtual void start() {}
    // Every frame, while the component is enabled and its object active. This base version
    // tells the engine that the component has no per-frame work: once it has run, the engine
    // takes the component off its per-frame list for good. So a component either overrides
    // update() and never calls this one (not even on a frame it has nothing to do), or does
    // not override it at all.
    virtual void update() { m_plainUpdate = true; }
    // The immediate-mode drawing pass; draws only, changes no game state. The base version
    // takes the component off the pass for good, as update()'s does.
    virtual void onGui(Gui&) { m_plainGui = true; }
    // How much game time may pass without a frame before the component's per-frame work
    // (update, onGui) would change anything: 0, the next frame, unless the component says
    // otherwise; one that only reacts to what a frame's input or calls changed may say
    // forever (kStill). A component without per-frame work is still whatever it says: the
    // engine learns that from its first frame.
    static constexpr double kStill = 1e300;
    virtual double stillFor() const { return 0; }
    // The UI pass, in tree order: what the component shows of its object, added to `list`.
    // `at` holds the object's rect and rotation on the canvas and the object itself; `scale`
    // is its accumulated scale. Draws only, changes no game state. The engine keeps what this
    // adds until a change is marked (engine/drawing/draw.hpp): what it draws must follow only from
    // marked state (the object's setters, Drawn fields), or its changes must call
    // noteDrawnChange().
    virtual void draw(DrawList& /*list*/, const DrawItem& /*at*/, float /*scale*/) const {}
    // Asked whenever the frame on screen changed: the picture paths the component may show
    // after the player's next tap or two, likeliest first, added to `paths`, so that the
    // backends decode them ahead. Reads only, changes no game state; may add nothing.
    virtual void forecastPictures(std::vector<std::string>& /*paths*/) const {}
    // The application went to the background (true) or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    // The engine is about to free the component (its scene ended or it was destroyed).
    virtual void onDestroy() {}

  protected:
    Component() = default;

  private:
    friend class Engine;
    friend class SceneBuilder;
    GameObject* m_object = nullptr;
    Engine* m_engine = nullptr;
    const ClassInfo* m_class = nullptr;
    std::shared_ptr<LifeToken> m_token = std::make_shared<LifeToken>();
    bool m_enabled = true;
    bool m_started = false;
    bool m_plainUpdate = false;  // the update above ran: nothing of its own each frame
    bool m_plainGui = false;     // likewise the immediate-mode pass
};

}  // namespace engine
