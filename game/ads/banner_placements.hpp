#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/ad_services.hpp"
#include "engine/world/registry.hpp"
#include "game/settings_keys.hpp"

namespace game {

// What the top and the bottom banner placement share: each requests its banner when its scene
// starts and publishes it in a reference of its class, which outlives the scenes; the other
// screens hide and show the banners through it. Banners are not tied to scenes: one stays on
// screen through a scene change until something hides or destroys it.
template <class Placement>
class BannerPlacement : public engine::Component {
  public:
    // The ad unit identifier; empty takes the one of the settings.
    std::string Android_Banner;
    // The iOS identifier; this build never reads it.
    std::string ios_Banner;

    // The banner the class requested last in this engine: empty until the first request,
    // overwritten by each later one (the banner it named before is left as it was), never
    // cleared. It is kept in the engine's services, so it holds whichever thread plays the
    // engine, and engines side by side (the content checker's search) never share one.
    static std::shared_ptr<engine::ads::Banner>& bannerView(engine::Engine& engine);

    static void showBanner(engine::Engine& engine) {
        if (auto& view = bannerView(engine)) view->show();
    }
    static void hideBanner(engine::Engine& engine) {
        if (auto& view = bannerView(engine)) view->hide();
    }
    static void destroyBanner(engine::Engine& engine) {
        if (auto& view = bannerView(engine)) view->destroy();
    }

    void start() override;

  protected:
    void requestBanner(bool nonPersonalised);
};

// The banner at the top edge of the screen.
class AdHeader final : public BannerPlacement<AdHeader> {
  public:
    static constexpr const char* kClassName = "AdHeader";
    static constexpr engine::ads::BannerPosition kPosition = engine::ads::BannerPosition::Top;
    static constexpr std::string_view kUnitSetting = settings::kTopBanner;
    static void describe(engine::ClassBuilder<AdHeader>& c);

    void HeaderShow() { showBanner(engine()); }
    void HeaderHide();
    void HeaderDestroy() { destroyBanner(engine()); }

  private:
    friend class BannerPlacement<AdHeader>;
    void RequestBanner1() { requestBanner(false); }
    void GdRequestBanner1() { requestBanner(true); }
    void request(bool nonPersonalised) { nonPersonalised ? GdRequestBanner1() : RequestBanner1(); }
};

// The banner at the bottom edge of the screen.
class AdFooter final : public BannerPlacement<AdFooter> {
  public:
    static constexpr const char* kClassName = "AdFooter";
    static constexpr engine::ads::BannerPosition kPosition = engine::ads::BannerPosition::Bottom;
    static constexpr std::string_view kUnitSetting = settings::kBottomBanner;
    static void describe(engine::ClassBuilder<AdFooter>& c);

    void FooterShow() { showBanner(engine()); }
    void FooterHide();
    void FooterDestroy() { destroyBanner(engine()); }

  private:
    friend class BannerPlacement<AdFooter>;
    void RequestBanner2() { requestBanner(false); }
    void GdRequestBanner2() { requestBanner(true); }
    void request(bool nonPersonalised) { nonPersonalised ? GdRequestBanner2() : RequestBanner2(); }
};

// How the game leaves a screen that shows banners: the top one, then the bottom one, hidden.
void hideBothBanners(engine::Engine& engine);

}  // namespace game
