#include "game/ads/ad_bg.hpp"

#include "engine/core/settings.hpp"
#include "engine/world/engine.hpp"
#include "game/ads/banner_placements.hpp"
#include "game/ads/consent.hpp"
#include "game/settings_keys.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
using flags::kVideoJustShown;
constexpr double kShowDelay = 0.1;

void setVideoFlag(engine::Engine& engine, bool value) {
    if (auto* flags = FlagManager::Instance(engine)) flags->flags[kVideoJustShown] = value;
}
}  // namespace

void AdBG::awake() {
    setVideoFlag(engine(), false);
    request();
}

void AdBG::request() {
    nonPersonalisedAds(engine()) ? GdRequestInterstitial2() : RequestInterstitial2();
}

void AdBG::RequestInterstitial2() {
    requestWith(false);
}

void AdBG::GdRequestInterstitial2() {
    requestWith(true);
}

void AdBG::requestWith(bool nonPersonalised) {
    if (interstitial) interstitial->destroy();
    interstitial = engine::ads::services(engine()).createInterstitial(
        engine().settings().text(settings::kResumeInterstitial));
    // The network tells of the closing from the engine's frame; by then the scene, and this
    // component with it, may be gone.
    interstitial->onClosed([self = ref<AdBG>()] {
        if (auto* placement = self.get()) placement->HandleOnAdClosed();
    });
    interstitial->loadAd(adRequest(nonPersonalised));
}

void AdBG::onApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    if (interstitial && interstitial->isLoaded()) {
        auto* flags = FlagManager::Instance(engine());
        if (!(flags && flags->flags[kVideoJustShown])) {
            if (auto* cover = Load1.get()) cover->setActive(true);
            m_showDue = true;
            engine().invoke(*this, "insute", kShowDelay);
            return;
        }
    }
    setVideoFlag(engine(), false);
    // With no bottom banner requested yet there is nothing to bring back.
    AdFooter::showBanner(engine());
    request();
}

void AdBG::insute() {
    m_showDue = false;
    // The cover waits for a closing; when the interstitial cannot go on screen none will come.
    if (interstitial && interstitial->show()) return;
    if (auto* cover = Load1.get()) cover->setActive(false);
}

void AdBG::update() {
    auto* cover = Load1.get();
    if (cover == nullptr || !cover->activeSelf() || m_showDue) return;
    if (interstitial && interstitial->isShowing()) return;
    cover->setActive(false);
}

void AdBG::HandleOnAdClosed() {
    if (auto* cover = Load1.get()) cover->setActive(false);
    setVideoFlag(engine(), false);
    request();
}

void AdBG::describe(engine::ClassBuilder<AdBG>& c) {
    c.field("Load1", &AdBG::Load1)
        .op("RequestInterstitial2", &AdBG::RequestInterstitial2)
        .op("GdRequestInterstitial2", &AdBG::GdRequestInterstitial2)
        .op("HandleOnAdClosed", &AdBG::HandleOnAdClosed)
        // Called by name after a resume; scenes have no reason to bind it.
        .op("insute", &AdBG::insute);
}

}  // namespace game
