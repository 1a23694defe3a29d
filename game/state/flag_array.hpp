#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/core/trace.hpp"

namespace game {

// A fixed array of boolean flags, read and written by index like a plain array; every change
// of value goes to the trace at the moment it happens, so the order of a rule's effects can be
// checked. Indexes outside the array read false and are never written. The flags are kept as
// bits, 64 to a word, so a whole game state is a few words to copy, compare and hash.
template <std::size_t N>
class FlagArray {
  public:
    static constexpr std::size_t kWords = (N + 63) / 64;
    using Words = std::array<std::uint64_t, kWords>;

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

    bool get(int index) const {
        if (index < 0 || index >= size()) return false;
        if (m_reads) (*m_reads)[index / 64] |= bit(index);
        return (m_words[index / 64] & bit(index)) != 0;
    }
    // All flags at once (flag i is bit i % 64 of word i / 64), for tools that walk many game
    // states (the content checker's search).
    const Words& words() const { return m_words; }
    // Every flag at once, each change going to the trace as `set` sends it.
    void assign(const Words& words) {
        for (std::size_t w = 0; w < kWords; ++w)
            for (std::uint64_t diff = m_words[w] ^ words[w]; diff; diff &= diff - 1) {
                int i = static_cast<int>(w * 64) + std::countr_zero(diff);
                set(i, (words[w] & bit(i)) != 0);
            }
    }
    // While `reads` is given, every flag read by index is marked in it: what a move depended
    // on, for the search that tries every move.
    void recordReads(Words* reads) { m_reads = reads; }
    bool operator[](int index) const { return get(index); }
    Proxy operator[](int index) { return Proxy(*this, index); }

    void set(int index, bool value) {
        if (index < 0 || index >= size() || ((m_words[index / 64] & bit(index)) != 0) == value)
            return;
        m_words[index / 64] ^= bit(index);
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
    static constexpr std::uint64_t bit(int index) { return std::uint64_t{1} << (index % 64); }

    Words m_words{};
    Words* m_reads = nullptr;
    engine::Trace* m_trace = nullptr;
    const char* m_event = "flag";
};

}  // namespace game
