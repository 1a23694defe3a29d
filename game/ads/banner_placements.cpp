/*
 * Creates, loads and takes down the top and bottom banners. At scene start the shared template
 * asks for the consent state, the placement turns it into a request, and requestBanner stores the
 * new banner in the class-wide reference. The hide functions act through that reference, so they
 * need no component at hand.
 */
#include "game/ads/banner_placements.hpp"

#include "engine/engine.hpp"
#include "engine/settings.hpp"
#include "game/ads/consent.hpp"

namespace game {

template <class Placement>
void BannerPlacement<Placement>::start() {
    // The cast reaches the placement's own private request without a virtual call; the friend
    // declaration in each placement permits it.
    static_cast<Placement&>(*this).request(nonPersonalisedAds(engine()));
}

template <class Placement>
void BannerPlacement<Placement>::requestBanner(bool nonPersonalised) {
    std::string unit =
        Android_Banner.empty() ? engine().settings().text(Placement::kUnitSetting) : Android_Banner;
    // Show, hide and destroy reach this banner from here on, before its advertisement is loaded.
    bannerView = engine::ads::services(engine()).createBanner(
        unit, engine::ads::BannerSize::FullWidth, Placement::kPosition);
    bannerView->loadAd(adRequest(nonPersonalised));
}

// The template's members are defined here, so a further placement needs its own instantiation to
// link.
template class BannerPlacement<AdHeader>;
template class BannerPlacement<AdFooter>;

void AdHeader::HeaderHide() {
    hideBanner();
    destroyBanner();
}

void AdFooter::FooterHide() {
    hideBanner();
    destroyBanner();
}

void hideBothBanners() {
    AdHeader::hideBanner();
    AdFooter::hideBanner();
}

void AdHeader::describe(engine::ClassBuilder<AdHeader>& c) {
    c.field<std::string>("Android_Banner", &AdHeader::Android_Banner)
        .field<std::string>("ios_Banner", &AdHeader::ios_Banner)
        .op("HeaderShow", &AdHeader::HeaderShow)
        .op("HeaderHide", &AdHeader::HeaderHide)
        .op("HeaderDestroy", &AdHeader::HeaderDestroy);
}

void AdFooter::describe(engine::ClassBuilder<AdFooter>& c) {
    c.field<std::string>("Android_Banner", &AdFooter::Android_Banner)
        .field<std::string>("ios_Banner", &AdFooter::ios_Banner)
        .op("FooterShow", &AdFooter::FooterShow)
        .op("FooterHide", &AdFooter::FooterHide)
        .op("FooterDestroy", &AdFooter::FooterDestroy);
}

}  // namespace game
