#pragma once
#include "engine/backends/sdl/dropdown_list.hpp"
#include "engine/backends/sdl/recorder.hpp"
#include "engine/engine.hpp"
#include "engine/pointer_target.hpp"

namespace engine::sdl {

// Turns presses, drags and releases of one finger or the mouse (in canvas coordinates) into
// what the game sees: a tap is a press and a release on the same button; a slider follows the
// pointer while pressed; a drop-down opens its list on a tap, and the list takes every press
// while it is open. What reaches the game is also written to the recorder, when there is one.
class PointerInput final {
  public:
    PointerInput(Engine& engine, DropdownList& list) : m_engine(engine), m_list(list) {}
    void setRecorder(Recorder* recorder) { m_recorder = recorder; }

    // `seconds` is the input's time stamp.
    void press(float x, float y, double seconds);
    void move(float x, float y, double seconds);
    void release(float x, float y, double seconds);
    // The pointer went away without a release (focus lost, touch cancelled): nothing is tapped.
    void cancel();
    bool pressed() const { return m_mode != Mode::Idle; }

  private:
    enum class Mode { Idle, Tap, DropdownTap, Slider, List };
    void slideTo(float x);
    bool sameTarget(float x, float y) const;

    Engine& m_engine;
    DropdownList& m_list;
    Recorder* m_recorder = nullptr;
    Mode m_mode = Mode::Idle;
    PointerTarget::Kind m_targetKind = PointerTarget::Kind::None;
    Ref<GameObject> m_target;
};

}  // namespace engine::sdl
