#include "game/ads/ad_ending.hpp"

#include "engine/core/settings.hpp"
#include "engine/world/engine.hpp"
#include "game/ads/banner_placements.hpp"
#include "game/ads/consent.hpp"
#include "game/settings_keys.hpp"
#include "game/state/fade_manager.hpp"

namespace game {

namespace {
constexpr float kFadeWithAd = 0.3f;
constexpr float kFadeWithoutAd = 2.f;
constexpr double kShowDelay = 0.3;
}  // namespace

void AdEnding::awake() {
    request();
}

void AdEnding::request() {
    nonPersonalisedAds(engine()) ? GdRequestInterstitial() : RequestInterstitial();
}

void AdEnding::RequestInterstitial() {
    requestWith(false);
}

void AdEnding::GdRequestInterstitial() {
    requestWith(true);
}

void AdEnding::requestWith(bool nonPersonalised) {
    if (interstitial) interstitial->destroy();
    interstitial = engine::ads::services(engine()).createInterstitial(
        engine().settings().text(settings::kEndingInterstitial));
    interstitial->loadAd(adRequest(nonPersonalised));
}

void AdEnding::AdTitle() {
    bool loaded = interstitial && interstitial->isLoaded();
    if (auto* fader = FadeManager::Instance(engine()))
        fader->LoadLevel("title", loaded ? kFadeWithAd : kFadeWithoutAd);
    hideBothBanners(engine());
    if (!loaded) return;
    showPending = true;
    engine().invoke(*this, "AdEND", kShowDelay);
}

void AdEnding::AdEND() {
    if (!showPending) return;
    showPending = false;
    if (interstitial) interstitial->show();
}

void AdEnding::onDestroy() {
    // The 0.3 s fade and the 0.3 s call fall due together; when the title scene comes first it
    // takes this component, and its pending call, with the old scene. The advertisement is
    // shown all the same.
    AdEND();
}

void AdEnding::describe(engine::ClassBuilder<AdEnding>& c) {
    c.op("AdTitle", &AdEnding::AdTitle)
        .changesScene()
        // Called by name 0.3 s after AdTitle; scenes have no reason to bind it.
        .op("AdEND", &AdEnding::AdEND);
}

}  // namespace game
