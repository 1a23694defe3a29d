/*
 * Gives the tests a component whose call-ins and operations leave lines in one shared journal, so
 * a test can compare what ran and in what order. describe() publishes fields and operations by
 * name, which is how scene files set them and how buttons and invoke() reach them. Some operations
 * in turn use the engine, for delayed calls, routines and destruction. Clearing the journal is
 * left to the tests.
 */
#pragma once
// A component for the engine's own tests: it records every call-in and operation it gets.
#include <string>
#include <vector>

#include "engine/world/engine.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"

namespace probe {

inline std::vector<std::string>& journal() {
    // One list for the whole program, however many source files include this header, because the
    // function is inline.
    static std::vector<std::string> lines;
    return lines;
}

class Probe final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Probe";
    static void describe(engine::ClassBuilder<Probe>& c) {
        c.field("label", &Probe::label)
            .field("survive", &Probe::survive)
            .field("other", &Probe::other)
            .field("text", &Probe::text)
            .op("Ping", &Probe::Ping)
            .op("Count", &Probe::Count)
            .op("Later", &Probe::Later)
            .op("Frames", &Probe::Frames)
            .op("Die", &Probe::Die)
            .op("CallUnknown", &Probe::CallUnknown);
    }

    std::string label;
    bool survive = false;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Text> text;
    // Off by default, since an entry for each frame would upset tests that compare the whole
    // journal.
    bool recordUpdates = false;

    void note(const std::string& what) { journal().push_back(label + ":" + what); }

    void awake() override {
        note("awake");
        if (survive) {
            // Like the game's singletons: the first stays, a later copy leaves.
            for (auto& o : engine().objects())
                if (o->alive() && o.get() != &gameObject() && o->survivesSceneChange()) {
                    // Returns right after this, so a leaving copy does not get marked as a
                    // survivor.
                    engine().destroy(gameObject());
                    return;
                }
            engine().markSurvive(gameObject());
        }
    }
    void start() override { note("start"); }
    void update() override {
        if (recordUpdates) note("update");
    }
    void onApplicationPause(bool paused) override { note(paused ? "paused" : "resumed"); }
    void onDestroy() override { note("destroyed"); }

    void Ping() { note("Ping"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    void Later() { engine().invoke(*this, "Ping", 1.0); }
    void Frames() { engine().startRoutine(*this, countFrames()); }
    void Die() { engine().destroy(gameObject()); }
    void CallUnknown() { engine().invoke(*this, "Nope", 0.5); }

  private:
    engine::Routine countFrames() {
        for (int i = 0; i < 3; ++i) {
            note("frame " + std::to_string(engine().frame()));
            // Suspends after the note, so the first note needs no new frame and "routine done"
            // comes one frame after the third.
            co_await engine::NextFrame{};
        }
        note("routine done");
    }
};

}  // namespace probe
