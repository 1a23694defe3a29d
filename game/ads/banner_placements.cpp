/*
 * Requests, shows, hides and destroys the top and bottom banners. At scene start the consent
 * answer picks the kind of request, and requestBanner then makes the banner, puts it in a slot
 * held by the engine and loads it. The static calls reach the banner through that same slot, so
 * they need no component at hand.
 */
#include "game/ads/banner_placements.hpp"

#include "engine/core/settings.hpp"
#include "engine/world/engine.hpp"
#include "game/ads/consent.hpp"

namespace game {

namespace {
// One engine's banner of one placement.
template <class Placement>
struct PlacedBanner {
    explicit PlacedBanner(engine::Engine&) {}
    std::shared_ptr<engine::ads::Banner> view;
};
}  // namespace

template <class Placement>
std::shared_ptr<engine::ads::Banner>& BannerPlacement<Placement>::bannerView(
    engine::Engine& engine) {
    // The advertising services first: services go in the reverse order they came, so the
    // banner is let go while the network that made it still stands.
    (void)engine::ads::services(engine);
    return engine.service<PlacedBanner<Placement>>().view;
}

template <class Placement>
void BannerPlacement<Placement>::start() {
    // Resolved at compile time: each placement passes itself as Placement, and its friend
    // declaration opens the private request to this call.
    static_cast<Placement&>(*this).request(nonPersonalisedAds(engine()));
}

template <class Placement>
void BannerPlacement<Placement>::requestBanner(bool nonPersonalised) {
    // An identifier set on the component wins; with Android_Banner empty, AdHeader takes
    // kTopBanner and AdFooter kBottomBanner.
    std::string unit =
        Android_Banner.empty() ? engine().settings().text(Placement::kUnitSetting) : Android_Banner;
    // A reference to the slot, so the assignment below publishes the new banner before its load
    // begins.
    auto& view = bannerView(engine());
    view = engine::ads::services(engine()).createBanner(unit, engine::ads::BannerSize::FullWidth,
                                                        Placement::kPosition);
    view->loadAd(adRequest(nonPersonalised));
}

// The template's members are defined only here, so both placements are instantiated here for other
// files to link against.
template class BannerPlacement<AdHeader>;
template class BannerPlacement<AdFooter>;

void AdHeader::HeaderHide() {
    hideBanner(engine());
    destroyBanner(engine());
}

void AdFooter::FooterHide() {
    hideBanner(engine());
    destroyBanner(engine());
}

void hideBothBanners(engine::Engine& engine) {
    AdHeader::hideBanner(engine);
    AdFooter::hideBanner(engine);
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
