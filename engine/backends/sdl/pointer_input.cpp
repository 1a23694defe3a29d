#include "engine/backends/sdl/pointer_input.hpp"

#include "engine/pointer_target.hpp"
#include "engine/widgets.hpp"

namespace engine::sdl {

namespace {
// Points as a recording writes them, so a replay presses exactly the same place.
float recorded(float value) {
    return static_cast<float>(recordedCoordinate(value));
}
}  // namespace

PointerInput::PointerInput(Engine& engine, DropdownList& list) : m_engine(engine), m_list(list) {
    m_engine.addOverlay(m_layer);
    m_engine.pointer().setChooser(
        [this](Dropdown& dropdown, const RectF& anchor) { m_list.open(dropdown, anchor); });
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
    m_engine.pointer().setChooser({});
    m_engine.pointer().setObserver({});
    m_engine.removeOverlay(m_layer);
}

void PointerInput::press(float x, float y, double seconds) {
    m_engine.pointerDown(recorded(x), recorded(y), 0, seconds);
}

void PointerInput::move(float x, float y, double seconds) {
    m_engine.pointerMove(x, y, 0, seconds);
}

void PointerInput::release(float x, float y, double seconds) {
    m_engine.pointerUp(recorded(x), recorded(y), 0, seconds);
}

void PointerInput::cancel() {
    m_engine.pointerCancel();
}

bool PointerInput::pressed() const {
    return m_engine.pointer().pressed();
}

void PointerInput::ListLayer::press(float x, float y, double seconds) {
    m_input.m_list.press(x, y, seconds);
}

void PointerInput::ListLayer::move(float x, float y, double seconds) {
    m_input.m_list.move(x, y, seconds);
}

bool PointerInput::ListLayer::release(float x, float y, double seconds) {
    DropdownList& list = m_input.m_list;
    Ref<Dropdown> owner = list.dropdown() ? list.dropdown()->ref<Dropdown>() : Ref<Dropdown>{};
    auto outcome = list.release(x, y, seconds);
    Dropdown* d = owner.get();
    if (outcome.kind != DropdownList::Outcome::Kind::Chosen || !d) return false;
    d->setValue(outcome.index);
    if (m_input.m_recorder) m_input.m_recorder->choose(d->gameObject().name(), outcome.index);
    return true;
}

}  // namespace engine::sdl
