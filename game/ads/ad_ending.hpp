#pragma once
#include <memory>

#include "engine/ads/ad_services.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The ending scene's placement: an interstitial loaded with the scene and shown as the player
// leaves for the title.
class AdEnding final : public engine::Component {
  public:
    static constexpr const char* kClassName = "AdEnding";
    static void describe(engine::ClassBuilder<AdEnding>& c);

    void AdTitle();

    void awake() override;
    void onDestroy() override;

  private:
    void request();
    void RequestInterstitial();
    void GdRequestInterstitial();
    void requestWith(bool nonPersonalised);
    void AdEND();

    std::shared_ptr<engine::ads::Interstitial> interstitial;
    bool showPending = false;
};

}  // namespace game
