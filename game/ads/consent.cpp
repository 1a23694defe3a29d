/*
 * Turns the stored consent flag into the extra that an advertisement request carries.
 */
#include "game/ads/consent.hpp"

#include "game/state/flag_manager.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
constexpr int kConsentAccepted = consent::kAccepted;
}

bool nonPersonalisedAds(engine::Engine& engine) {
    auto* consent = GdManager::Instance(engine);
    // Without a GdManager the answer is false, so requests carry no extra.
    return consent && consent->flags[kConsentAccepted];
}

engine::ads::AdRequest adRequest(bool nonPersonalised) {
    engine::ads::AdRequestBuilder builder;
    if (nonPersonalised) builder.addExtra("npa", "1");
    return builder.build();
}

}  // namespace game
