#include "game/state/flag_manager.hpp"

#include "engine/world/engine.hpp"
#include "game/state/persistence.hpp"

namespace game {

namespace {
// A store that a later scene brings a second time removes itself, scene object and all; the
// first keeps its flags and stays in charge.
template <class T>
void surviveOrLeave(T& self) {
    auto& engine = self.engine();
    if (T::Instance(engine) == &self)
        engine.markSurvive(self.gameObject());
    else
        engine.destroy(self.gameObject());
}
}  // namespace

void FlagManager::ResetFlags() {
    flags.clear();
}

void FlagManager::awake() {
    flags.attach(&engine().trace(), "flag");
    surviveOrLeave(*this);
}

void FlagManager::onApplicationPause(bool paused) {
    if (engine().sceneName() != "room1") return;
    if (paused)
        writeResumeSnapshot(engine());
    else
        dropResumeSnapshot(engine());
}

void GdManager::ResetFlags() {
    flags.clear();
}

void GdManager::awake() {
    flags.attach(&engine().trace(), "consent");
    surviveOrLeave(*this);
}

void FlagManager::describe(engine::ClassBuilder<FlagManager>& c) {
    c.op("ResetFlags", &FlagManager::ResetFlags);
}

void GdManager::describe(engine::ClassBuilder<GdManager>& c) {
    c.op("ResetFlags", &GdManager::ResetFlags);
}

}  // namespace game
