#pragma once
#include "engine/engine.hpp"

namespace engine {

// What a finger or the mouse lands on: the topmost shown object that takes the pointer, in the
// same order and with the same rule as the engine's taps (a tap-taking picture above shields
// what lies behind it). Every backend asks this one question. Drop-downs and sliders are
// handled by the backend; buttons get the tap through Engine::tap. While a full-screen
// advertisement shows it takes every press, whatever lies under it: the backend hands the tap
// to Engine::tap, where only the advertisement's close button acts.
struct PointerTarget {
    enum class Kind { None, Button, Dropdown, Slider, Advertisement };
    Kind kind = Kind::None;
    GameObject* object = nullptr;
    friend bool operator==(const PointerTarget&, const PointerTarget&) = default;
};

PointerTarget pointerTargetAt(const Engine& engine, float canvasX, float canvasY);

}  // namespace engine
