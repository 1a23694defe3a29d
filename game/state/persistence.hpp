#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"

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
// The load loops: every flag from the store.
void loadGameFlags(engine::Engine& engine);
void loadConsentFlags(engine::Engine& engine);

// What the headless runner prints for {"do":"dump","what":"flags"} and "consent": the
// indexes of the flags that are true.
nlohmann::ordered_json dumpGameFlags(engine::Engine& engine);
nlohmann::ordered_json dumpConsentFlags(engine::Engine& engine);
// Every stored flag key with its stored value ("store").
nlohmann::ordered_json dumpStoredFlags(engine::Engine& engine);

}  // namespace game
