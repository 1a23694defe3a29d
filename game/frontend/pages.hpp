#pragma once
#include <string_view>

#include "engine/world/engine.hpp"

namespace game {

// Opens the page whose address the settings keep under `key` in the system browser. A missing
// address is already logged by the settings and opens nothing.
void openSettingsPage(engine::Engine& engine, std::string_view key);

// The maker's privacy policy: the Japanese page for a Japanese system, the English one for
// every other language.
void openPrivacyPolicy(engine::Engine& engine);

}  // namespace game
