#pragma once
#include <array>
#include <cstddef>

#include "engine/trace.hpp"

namespace game {

// A fixed array of boolean flags, read and written by index like a plain array; every change
// of value goes to the trace at the moment it happens, so the order of a rule's effects can be
// checked. Indexes outside the array read false and are never written.
template <std::size_t N>
class FlagArray {
  public:
    class Proxy {
      public:
        Proxy(FlagArray& flags, int index) : m_flags(flags), m_index(index) {}
        operator bool() const { return m_flags.get(m_index); }
        Proxy& operator=(bool value) {
            m_flags.set(m_index, value);
            return *this;
        }
        Proxy& operator=(const Proxy& other) { return *this = static_cast<bool>(other); }

      private:
        FlagArray& m_flags;
        int m_index;
    };

    static constexpr int size() { return static_cast<int>(N); }

    bool get(int index) const { return index >= 0 && index < size() && m_values[index]; }
    // All flags at once, for tools that walk many game states (the content checker's search).
    const std::array<bool, N>& values() const { return m_values; }
    bool operator[](int index) const { return get(index); }
    Proxy operator[](int index) { return Proxy(*this, index); }

    void set(int index, bool value) {
        if (index < 0 || index >= size() || m_values[index] == value) return;
        m_values[index] = value;
        if (m_trace && m_trace->enabled()) m_trace->emit(m_event, {{"i", index}, {"v", value}});
    }
    // Every flag false at once, as a freshly made array.
    void clear() {
        for (int i = 0; i < size(); ++i)
            set(i, false);
    }

    // The trace that hears of changes, and the event name they go under.
    void attach(engine::Trace* trace, const char* event) {
        m_trace = trace;
        m_event = event;
    }

  private:
    std::array<bool, N> m_values{};
    engine::Trace* m_trace = nullptr;
    const char* m_event = "flag";
};

}  // namespace game
