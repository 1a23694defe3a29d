#pragma once
// The search's states: the game flags, the room view and the close-up, packed and hashed.
#include <array>
#include <cstdint>
#include <vector>

#include "game/state/flag_array.hpp"

namespace tools::solving {

using Flags = game::FlagArray<256>::Words;

inline bool flag(const Flags& flags, int i) {
    return (flags[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1;
}

inline std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    return h * 0xbf58476d1ce4e5b9ull;
}

inline std::uint64_t hashFlags(const Flags& flags) {
    std::uint64_t h = 0x243f6a8885a308d3ull;
    for (auto w : flags)
        h = mix(h, w);
    return h;
}

// (flags, room view, close-up): what the search tells apart.
struct State {
    Flags flags{};
    std::int16_t view = 1;
    std::int16_t closeUp = -1;  // ordinal, -1 closed
    friend bool operator==(const State&, const State&) = default;
};

inline std::uint64_t hashState(const State& s) {
    return mix(hashFlags(s.flags), static_cast<std::uint64_t>(static_cast<std::uint16_t>(s.view))
                                           << 16 |
                                       static_cast<std::uint16_t>(s.closeUp));
}

struct StateHash {
    std::size_t operator()(const State& s) const { return hashState(s); }
};

// A close-up covers the room, so what happens in it does not depend on the view behind: the
// close-ups are searched once per set of flags and close-up, with "view 0" standing for the
// view behind, and the main search runs over the room views only.
constexpr std::int16_t kBehind = 0;

using Taps = std::vector<std::uint16_t>;  // spots, as indexes; names only in the report

// The taps of one move: an item selected, the spot, the item put back.
struct TapRun {
    std::array<std::uint16_t, 3> spots{};
    int count = 0;
    void appendTo(Taps& to) const { to.insert(to.end(), spots.begin(), spots.begin() + count); }
    std::uint16_t last() const { return spots[static_cast<std::size_t>(count - 1)]; }
};

}  // namespace tools::solving
