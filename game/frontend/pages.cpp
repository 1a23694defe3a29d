/*
 * Looks a page's address up in the settings and hands it to the system browser; the privacy policy
 * only picks its key by language first.
 */
#include "game/frontend/pages.hpp"

#include "engine/core/settings.hpp"
#include "game/settings_keys.hpp"

namespace game {

void openSettingsPage(engine::Engine& engine, std::string_view key) {
    std::string url = engine.settings().text(key);
    if (!url.empty()) engine.openUrl(url);
}

void openPrivacyPolicy(engine::Engine& engine) {
    bool japanese = engine.system().language == "Japanese";
    openSettingsPage(engine,
                     japanese ? settings::kPrivacyPolicyJapanese : settings::kPrivacyPolicyEnglish);
}

}  // namespace game
