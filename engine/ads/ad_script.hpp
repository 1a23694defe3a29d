#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/world/engine.hpp"

namespace engine::ads {

// The advertising part of a script for the headless runner: how the house network answers
// from now on and the player closing a full-screen advertisement
// ({"do":"ads", ...}), and what {"do":"dump","what":"ads"} shows.
bool runScriptLine(Engine& engine, const nlohmann::json& line, std::string& error);
nlohmann::ordered_json describe(Engine& engine);

// Adds both to a runner (any with addAction and addDump, so this layer names no backend).
template <class Runner>
void addScriptActions(Runner& runner) {
    runner.addAction("ads", [](Runner& r, const nlohmann::json& line, std::string& error) {
        return runScriptLine(r.engine(), line, error);
    });
    runner.addDump("ads", [](Engine& engine) { return describe(engine); });
}

}  // namespace engine::ads
