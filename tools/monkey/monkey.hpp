#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tools {

// A run of random play: finger taps (anywhere, on the centre of a button, on an
// advertisement's close button), the back key, trips to the background and back, and scene
// changes, with the game's invariants checked after every frame.
struct MonkeyOptions {
    std::filesystem::path assetsDir;
    std::optional<std::filesystem::path> store;  // the real SQLite store; memory when empty
    std::uint64_t taps = 20000;
    std::uint64_t seed = 1;
    // Game time without any effect of the player's input that counts as a soft-lock.
    double stuckSeconds = 10;
};

struct MonkeyReport {
    std::uint64_t taps = 0;
    std::uint64_t frames = 0;
    std::uint64_t pauses = 0;
    std::uint64_t sceneChanges = 0;
    std::uint64_t backKeys = 0;
    // The first broken invariant, with the seed, the tap count and the game time; empty when
    // none broke.
    std::string failure;
    bool ok() const { return failure.empty(); }
};

// Runs the game on its own data; the registry is the game's.
MonkeyReport runMonkey(const MonkeyOptions& options);

}  // namespace tools
