#pragma once
#include "engine/engine.hpp"

namespace engine::sdl {

// What a finger or the mouse lands on: the topmost shown object that takes the pointer, in the
// same order and with the same rule as the engine's taps (a tap-taking picture above shields
// what lies behind it). Drop-downs and sliders are handled by the backend; buttons get the tap
// through Engine::tap.
struct PointerTarget {
    enum class Kind { None, Button, Dropdown, Slider };
    Kind kind = Kind::None;
    GameObject* object = nullptr;
    friend bool operator==(const PointerTarget&, const PointerTarget&) = default;
};

PointerTarget pointerTargetAt(const Engine& engine, float canvasX, float canvasY);

}  // namespace engine::sdl
