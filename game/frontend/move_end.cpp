/*
 * Runs the ending screen: start() sets up music, language panel and cover once, and update() keeps
 * the network notice current each frame. The link buttons each open the page kept under a settings
 * key. OnTitle() fades to the title scene and hides the banners.
 */
#include "game/frontend/move_end.hpp"

#include "engine/world/engine.hpp"
#include "game/ads/banner_placements.hpp"
#include "game/frontend/network_notice.hpp"
#include "game/frontend/pages.hpp"
#include "game/settings_keys.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
using flags::kMusicOff;
constexpr double kCoverSeconds = 6;
constexpr float kFadeToTitle = 3;
}  // namespace

bool endingPanelLanguage(const std::string& language) {
    // The names must match exactly; for other languages start() switches the panel off.
    return language == "Japanese" || language == "Korean" || language == "ChineseTraditional" ||
           language == "Russian";
}

void MoveEnd::start() {
    auto* flags = FlagManager::Instance(engine());
    // Without a FlagManager the music counts as switched on.
    if (auto* music = EndBGM.get()) {
        if (flags && flags->flags[kMusicOff])
            music->stop();
        else
            music->play();
    }
    // Set in both cases, so the panel's state in the scene file does not matter.
    if (auto* panel = ADPR1.get())
        panel->setActive(endingPanelLanguage(engine().system().language));
    // The engine is given the delay, so this component needs no timer of its own.
    if (auto* cover = Cover1.get()) engine().destroy(*cover, kCoverSeconds);
}

void MoveEnd::update() {
    followNetwork(engine(), NetworkWindow);
}

void MoveEnd::OnFollow() {
    openSettingsPage(engine(), settings::kTwitter);
}

void MoveEnd::OnReview() {
    openSettingsPage(engine(), settings::kStorePage);
}

void MoveEnd::GamesApp() {
    openSettingsPage(engine(), settings::kDeveloperPage);
}

void MoveEnd::OnTitle() {
    if (auto* fader = FadeManager::Instance(engine())) fader->LoadLevel("title", kFadeToTitle);
    // Runs even when there is no fader to change the scene.
    hideBothBanners(engine());
}

void MoveEnd::describe(engine::ClassBuilder<MoveEnd>& c) {
    c.field("Cover1", &MoveEnd::Cover1)
        .field("NetworkWindow", &MoveEnd::NetworkWindow)
        .field("EndBGM", &MoveEnd::EndBGM)
        .field("ADPR1", &MoveEnd::ADPR1)
        .op("OnFollow", &MoveEnd::OnFollow)
        .op("OnReview", &MoveEnd::OnReview)
        .op("GamesApp", &MoveEnd::GamesApp)
        .op("OnTitle", &MoveEnd::OnTitle)
        .changesScene();
}

}  // namespace game
