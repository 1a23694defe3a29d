#pragma once
#include "engine/backends/sdl/dropdown_list.hpp"
#include "engine/backends/sdl/recorder.hpp"
#include "engine/engine.hpp"
#include "engine/overlay.hpp"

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

  private:
    class ListLayer final : public Overlay {
      public:
        explicit ListLayer(PointerInput& input) : m_input(input) {}
        bool capturesPointer() const override { return m_input.m_list.isOpen(); }
        void press(float x, float y, double seconds) override;
        void move(float x, float y, double seconds) override;
        bool release(float x, float y, double seconds) override;
        void cancel() override { m_input.m_list.close(); }

      private:
        PointerInput& m_input;
    };

    Engine& m_engine;
    DropdownList& m_list;
    Recorder* m_recorder = nullptr;
    ListLayer m_layer{*this};
};

}  // namespace engine::sdl
