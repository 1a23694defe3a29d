#pragma once
#include "engine/backends/sdl/dropdown_list.hpp"
#include "engine/backends/sdl/recorder.hpp"
#include "engine/world/dropdown_list.hpp"
#include "engine/world/engine.hpp"

namespace engine::sdl {

// Hands the window's presses, drags and releases (already in canvas coordinates) to the
// engine's pointer path, which decides what they reach. The desktop's own part is the open
// list of a drop-down: a layer over the game that takes every press while it is open. What
// reaches the game is also written to the recorder, when there is one.
class PointerInput final {
  public:
    PointerInput(Engine& engine, DropdownList& list);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;
    void setRecorder(Recorder* recorder) { m_recorder = recorder; }

    // `seconds` is the input's time stamp.
    void press(float x, float y, double seconds);
    void move(float x, float y, double seconds);
    void release(float x, float y, double seconds);
    // The pointer went away without a release (focus lost, touch cancelled): nothing is tapped.
    void cancel();
    bool pressed() const;
    // Chooses a row of the open list as a tap on it would (and as the recorder notes it).
    void chooseInList(int index) { m_layer.choose(index); }

  private:
    Engine& m_engine;
    DropdownList& m_list;
    Recorder* m_recorder = nullptr;
    DropdownLayer m_layer{m_list};
};

}  // namespace engine::sdl
