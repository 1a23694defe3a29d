#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/world/registry.hpp"

namespace tools {

// What a player can reach by tapping in the room scene, from a new game.
// The game flags of one state, 64 to a word, flag n in bit n % 64 of word n / 64.
using FlagWords = std::array<std::uint64_t, 4>;

inline bool flagIn(const FlagWords& flags, int n) {
    return n >= 0 && n < 256 && ((flags[static_cast<std::size_t>(n / 64)] >> (n % 64)) & 1);
}

// Every state the search reached, for the checks that judge what each state shows.
struct ReachedStates {
    std::vector<FlagWords> flagSets;                              // each distinct set of flags once
    std::map<int, std::vector<std::uint32_t>> byView;             // room view -> its flag sets
    std::map<std::string, std::vector<std::uint32_t>> byCloseUp;  // close-up name -> sets
    std::set<std::pair<int, int>> moves;  // (room view, room view) some taps move between
    // What one tap (no item selected) on a room view's button does, by the operations it
    // is bound to ("STAGE002", "Idou09qiv": names of Moves without the class): from view,
    // to view.
    std::map<std::pair<int, std::string>, std::set<int>> tapTargets;
    // Objects the search was asked to watch: whether each shows (is active with all its
    // parents) in each flag set, the room as it stands after one frame with those flags.
    std::map<std::string, std::vector<bool>> shown;
};

struct SolverResult {
    bool ran = false;
    std::string failure;         // why the search could not run
    std::size_t states = 0;      // (flags, room view, close-up) states reached
    std::size_t flagStates = 0;  // distinct sets of game flags among them
    bool truncated = false;      // stopped at the state limit
    // The shortest walkthrough to each ending that was reached, as the taps a player makes.
    std::vector<std::pair<std::string, std::vector<std::string>>> endings;
    std::vector<int> unreachedViews;  // room views no play shows
    std::vector<std::string> unreachedCloseUps;
    std::vector<std::string> unusedSpots;  // buttons of views that no reachable state offers
    // Buttons a finger cannot reach where they lie (outside the canvas, hidden, or under a
    // window or a cover): the search never taps them.
    std::vector<std::string> unreachableSpots;
    std::size_t deadEnds = 0;                 // states from which no ending can be reached
    std::vector<std::string> deadEndExample;  // taps leading to one of them
    ReachedStates reached;                    // filled when SolverOptions::keepStates
    // For each of SolverOptions::goals, in order: the states it starts from from which no play
    // reaches it, and the taps to the first of them.
    struct GoalResult {
        std::string name;
        std::size_t stuck = 0;
        std::vector<std::string> stuckExample;
    };
    std::vector<GoalResult> goals;
};

struct SolverOptions {
    std::size_t maxStates = 3'000'000;
    std::size_t threads = 0;         // 0: every core the process may run on (at most 16)
    bool keepStates = false;         // fill SolverResult::reached
    std::vector<std::string> watch;  // objects whose showing ReachedStates::shown tells
    // Hears of every tap the search makes with no item selected on a button of a view or a
    // close-up that does not end play: the button, the flags it found, whether the state
    // changed. Called from the search's threads at once.
    using TapHook =
        std::function<void(const std::string& spot, const FlagWords& flags, bool changed)>;
    TapHook onTap;
    // Aims the search judges once it is done: from every reached state whose flags `from`
    // holds for, whether some play reaches a state whose flags `to` holds for (a hint stage's
    // flags that end it, from the states in which the hint window shows the stage).
    struct Goal {
        std::string name;
        std::function<bool(const FlagWords&)> from, to;
    };
    std::vector<Goal> goals;
};

// A breadth-first search over the states of the room scene: the 256 game flags, the room view
// and the close-up shown. From each state every button the player could tap there is tried
// (the buttons of the view or close-up on screen and the inventory bar, each only where a
// finger pressing the middle of its visible part reaches it); a dial lock counts as
// opening whenever its guarding flag holds, since any combination can be dialled. The game-over
// picture ends a path (continuing restores the last save) and is not a dead end. The known
// states are expanded in batches over several threads, each with its own engine, the next
// batch while the search takes in what the last one found; the result is the same whatever the
// number of threads.
SolverResult solveRoom(const std::filesystem::path& assetsDir, engine::Registry& registry,
                       const SolverOptions& options = {});

}  // namespace tools
