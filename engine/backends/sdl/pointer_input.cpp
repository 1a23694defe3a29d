/*
 * Forwards pointer input to the engine and records what comes of it through callbacks: taps and
 * slider values from the engine's observer, list choices from the drop-down layer. The engine must
 * outlive this object, since both constructor and destructor call into it.
 */
#include "engine/backends/sdl/pointer_input.hpp"

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"

namespace engine::sdl {

namespace {
// Points as a recording writes them, so a replay presses exactly the same place.
float recorded(float value) {
    return static_cast<float>(recordedCoordinate(value));
}
}  // namespace

// The layer is built from m_list by its default initializer, so m_list must stay declared before
// it.
PointerInput::PointerInput(Engine& engine, DropdownList& list) : m_engine(engine), m_list(list) {
    m_layer.attach(m_engine);
    m_layer.onChosen([this](const Dropdown& dropdown, int index) {
        // The recorder is looked up at each call, so setRecorder may come after construction.
        if (m_recorder) m_recorder->choose(dropdown.gameObject().name(), index);
    });
    m_engine.pointer().setObserver(PointerObserver{[this](float x, float y) {
                                                       if (m_recorder)
                                                           m_recorder->tap(recordedCoordinate(x),
                                                                           recordedCoordinate(y));
                                                   },
                                                   [this](const GameObject& slider, double value) {
                                                       if (m_recorder)
                                                           m_recorder->slide(slider.name(), value);
                                                   }});
}

PointerInput::~PointerInput() {
    // The observer's lambdas capture this, so they must be gone before the object is.
    m_engine.pointer().setObserver({});
    m_layer.detach(m_engine);
}

void PointerInput::press(float x, float y, double seconds) {
    m_engine.pointerDown(recorded(x), recorded(y), 0, seconds);
}

void PointerInput::move(float x, float y, double seconds) {
    // Unrounded, as a drag is recorded by the slider's value, not by its positions.
    m_engine.pointerMove(x, y, 0, seconds);
}

void PointerInput::release(float x, float y, double seconds) {
    m_engine.pointerUp(recorded(x), recorded(y), 0, seconds);
}

void PointerInput::cancel() {
    m_engine.pointerCancel();
}

bool PointerInput::pressed() const {
    // The engine holds the pressed state; handleFinger asks it before accepting a new finger.
    return m_engine.pointer().pressed();
}

}  // namespace engine::sdl
