#pragma once
#include <string>

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/ref.hpp"

namespace game {

// Base of the game's singletons: Instance finds the one live object of the class in the loaded
// scenes and caches it. A destroyed one counts as none, so it is looked up afresh; while none
// exists every request logs "<Class>is nothing" and callers skip what they meant to do.
template <class T>
class SceneSingleton : public engine::Component {
  public:
    static T* Instance(engine::Engine& engine) {
        // The cache belongs to one engine; a test or tool that runs a second one looks afresh.
        // Each thread keeps its own, so engines on several threads (the content checker's
        // search) never share one.
        if (T* cached = instance.get(); cached && &cached->engine() == &engine) return cached;
        T* found = engine.findFirst<T>();
        instance = found ? found->template ref<T>() : engine::Ref<T>();
        if (!found) engine.log().error(std::string(T::kClassName) + "is nothing");
        return found;
    }

  private:
    inline static thread_local engine::Ref<T> instance;
};

}  // namespace game
