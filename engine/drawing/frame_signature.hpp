#pragma once
#include <cstdint>

#include "engine/drawing/draw.hpp"

namespace engine {

// A fingerprint of everything a frame shows, so that a frame equal to the one on screen is
// neither drawn nor presented again: a still scene then costs next to nothing.
class FrameSignature final {
  public:
    void add(const DrawList& list);
    void add(const DrawItem& item);
    void add(std::uint64_t value);
    std::uint64_t value() const { return m_hash; }

  private:
    void bytes(const void* data, std::size_t size);
    std::uint64_t m_hash = 14695981039346656037ull;
};

}  // namespace engine
