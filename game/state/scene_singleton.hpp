#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"

namespace game {

// Base of the game's singletons: Instance finds the one live object of the class in the loaded
// scenes and caches it. A destroyed one counts as none, so it is looked up afresh; while none
// exists every request logs "<Class>is nothing" and callers skip what they meant to do.
template <class T>
class SceneSingleton : public engine::Component {
  public:
    static T* Instance(engine::Engine& engine) {
        // The cache is one of the engine's services: each engine, on whichever thread plays
        // it, keeps its own.
        auto& instance = engine.service<Cached>().instance;
        if (T* cached = instance.get()) return cached;
        T* found = engine.findFirst<T>();
        instance = found ? found->template ref<T>() : engine::Ref<T>();
        if (!found) engine.log().error(std::string(T::kClassName) + "is nothing");
        return found;
    }

  private:
    struct Cached {
        explicit Cached(engine::Engine&) {}
        engine::Ref<T> instance;
    };
};

}  // namespace game
