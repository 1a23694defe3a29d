#pragma once
#include <memory>

#include "engine/ads/ad_services.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The resume placement: keeps an interstitial loaded while its scene runs and shows it when
// the player comes back to the game, unless what sent the game away was its own video
// advertisement (game flag 150).
class AdBG final : public engine::Component {
  public:
    static constexpr const char* kClassName = "AdBG";
    static void describe(engine::ClassBuilder<AdBG>& c);

    // The cover shown from just before the interstitial until it closes.
    engine::Ref<engine::GameObject> Load1;

    void RequestInterstitial2();
    void GdRequestInterstitial2();
    void HandleOnAdClosed();

    void awake() override;
    void onApplicationPause(bool pauseStatus) override;
    // The cover never outlives what it covers: once no interstitial of this placement is on
    // screen or about to go there, it comes down, however the advertisement went away.
    void update() override;
    // It follows what the advertising layer shows, which wakes the game itself.
    double stillFor() const override { return kStill; }

  private:
    void request();
    void requestWith(bool nonPersonalised);
    void insute();

    std::shared_ptr<engine::ads::Interstitial> interstitial;
    // A resume raised the cover and its insute has not run yet.
    bool m_showDue = false;
};

}  // namespace game
