#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/world/engine.hpp"

namespace game {

// The stored form of the flags: game flag i under "flag" + i in at least three digits,
// consent flag i under "gd" + i likewise; 1 for true, 0 for false. Reading, any integer other
// than 0 is true and a missing key is 0.
std::string gameFlagKey(int index);
std::string consentFlagKey(int index);

// The save loops that every save procedure shares: all flags in ascending order, one commit.
// True when the store reports the save committed; false (already logged) when it failed or
// there was no flag store to save.
bool saveGameFlags(engine::Engine& engine);
bool saveConsentFlags(engine::Engine& engine);
// The same saves without waiting for a store that writes on a thread of its own: `done` (may
// be empty) hears the result, at once or on a later frame.
void saveGameFlagsThen(engine::Engine& engine, std::function<void(bool saved)> done);
void saveConsentFlagsThen(engine::Engine& engine, std::function<void(bool saved)> done);
// The load loops: every flag from the store. A game-flag save that fails its checksum is still
// loaded as it stands ("Continue" keeps its meaning) and the damage goes to the log.
void loadGameFlags(engine::Engine& engine);
void loadConsentFlags(engine::Engine& engine);

// Beside the 256 flag keys, kept as they always were, a save carries:
//   "flagsum"                       a checksum over the 256 flags as saved;
//   "prevflag0".."prevflag7", "prevsum"   the save before it, when that one was whole, as
//                                   eight 32-bit words (flag 32w+b is bit b of word w);
//   "resume", "resumeflag0".."resumeflag7", "resumesum"   the resume snapshot written when the
//                                   game goes to the background in the room, apart from the
//                                   player's save; "resume" is 1 while one waits to be offered.
//   "resumeview", "resumecloseup", "resumeselected"   where the snapshot was taken: the room
//                                   view, the open close-up's ordinal plus one and the selected
//                                   slot, 0 for none.
inline constexpr const char* kFlagSumKey = "flagsum";

enum class SavedGame {
    None,       // nothing saved yet
    Unchecked,  // saved before saves carried a checksum
    Whole,      // the checksum matches
    Damaged,    // the flags do not match their checksum
};
SavedGame checkSavedGame(engine::Engine& engine);
// The whole save kept from before the last one; false when there is none.
bool hasPreviousSave(engine::Engine& engine);
// Loads the previous save into the game flags; false (and nothing changed) without one.
bool loadPreviousSave(engine::Engine& engine);

// Writes the current game flags and the player's place as the resume snapshot and commits at once,
// so a system that ends the game in the background loses nothing. True when it reached the store.
bool writeResumeSnapshot(engine::Engine& engine);
bool hasResumeSnapshot(engine::Engine& engine);
// Loads the snapshot's flags, and its place for the room's next start (FlagManager::resumePlace).
bool loadResumeSnapshot(engine::Engine& engine);
// The snapshot is no longer offered (the game came back, or the player chose).
void dropResumeSnapshot(engine::Engine& engine);

// What the headless runner prints for {"do":"dump","what":"flags"} and "consent": the
// indexes of the flags that are true.
nlohmann::ordered_json dumpGameFlags(engine::Engine& engine);
nlohmann::ordered_json dumpConsentFlags(engine::Engine& engine);
// Every stored flag key with its stored value ("store").
nlohmann::ordered_json dumpStoredFlags(engine::Engine& engine);
// What the player is told of their save now ("saves"): the state of the saved game ("none",
// "unchecked", "whole", "damaged"), whether progress is kept, whether another window of the
// game holds the store, where a save was set aside, and the texts of the store notice and the
// title's offer when they show.
nlohmann::ordered_json dumpSaves(engine::Engine& engine);

}  // namespace game
