#pragma once
// A component that counts what reaches it, for scenes that test input through the window.
#include <string>
#include <vector>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"

namespace sdltest {

class Probe final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Probe";
    static void describe(engine::ClassBuilder<Probe>& c) {
        c.field("list", &Probe::list)
            .op("Hit", &Probe::Hit)
            .op("Wrong", &Probe::Wrong)
            .op("Chosen", &Probe::Chosen)
            .op("Slid", &Probe::Slid);
    }

    engine::Ref<engine::Dropdown> list;
    int hits = 0, wrong = 0, backs = 0;
    std::vector<int> chosen;
    std::vector<float> slid;
    std::vector<bool> pauses;
    std::vector<double> hitSteps;  // the game's step of each frame that ran Hit

    // A country list's length, with a picture on every other row.
    void awake() override {
        if (auto* d = list.get()) {
            std::vector<engine::DropdownOption> options;
            for (int i = 0; i < 249; ++i)
                options.push_back({"Country " + std::to_string(i),
                                   engine::Picture{i % 2 ? "pictures/green.png" : ""}});
            d->addOptions(std::move(options));
        }
    }
    void update() override {
        if (engine().backKeyDown()) ++backs;
    }
    // It counts the back key, which comes with input: a still scene stays still.
    double stillFor() const override { return kStill; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }

    void Hit() {
        ++hits;
        hitSteps.push_back(engine().deltaTime());
    }
    void Wrong() { ++wrong; }
    void Chosen(int index) { chosen.push_back(index); }
    void Slid(float value) { slid.push_back(value); }
};

}  // namespace sdltest
