/*
 * Keeps one on/off setting in the store and makes the scene agree with it, at start and after each
 * toggle. No copy is held in the component, so the store is the one place that decides.
 */
#include "game/frontend/spot_marks.hpp"

#include <string_view>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/audio/audio_manager.hpp"

namespace game {

namespace {
constexpr int kToggleSound = 8;
constexpr std::string_view kMarkSuffix = "Mark";

// A spot's highlight is its child "<cell>Spot<k>Mark".
bool isMark(const engine::GameObject& object) {
    std::string_view name = object.name();
    // The name must be longer than the suffix, which also keeps the subtraction below from
    // wrapping. "HallSpot3Mark" passes; "BookMark" fails for want of "Spot".
    return name.size() > kMarkSuffix.size() &&
           name.substr(name.size() - kMarkSuffix.size()) == kMarkSuffix &&
           name.find("Spot") != std::string_view::npos;
}
}  // namespace

bool SpotMarks::shown() const {
    return engine().store().getInt(kStoreKey) != 0;
}

void SpotMarks::start() {
    apply(shown());
}

void SpotMarks::Toggle() {
    bool on = !shown();
    engine().store().setInt(kStoreKey, on ? 1 : 0);
    playSE(engine(), kToggleSound);
    apply(on);
}

void SpotMarks::apply(bool on) {
    // Goes through the engine's whole object list, skipping empty entries, and switches just the
    // marks whose state differs.
    for (auto& object : engine().objects())
        if (object && isMark(*object) && object->activeSelf() != on) object->setActive(on);
    if (auto* button = toggleButton.get())
        if (auto* face = button->getComponent<engine::Image>())
            face->color = on ? engine::Color{1, 0.82, 0.4, 1} : engine::Color{1, 1, 1, 1};
}

void SpotMarks::describe(engine::ClassBuilder<SpotMarks>& c) {
    c.field("toggleButton", &SpotMarks::toggleButton).op("Toggle", &SpotMarks::Toggle);
}

}  // namespace game
