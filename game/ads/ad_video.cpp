#include "game/ads/ad_video.hpp"

#include "engine/ads/ad_services.hpp"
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

// What every video start shares: the bottom banner makes way and the return to the game is
// marked as the video's, so it shows no interstitial.
void prepareForVideo(engine::Engine& engine) {
    AdFooter::hideBanner(engine);
    if (auto* flags = FlagManager::Instance(engine)) flags->flags[kVideoJustShown] = true;
}
}  // namespace

void AdVideo::start() {
    // The house SDK takes repeated starts; each scene start starts it again.
    engine::ads::services(engine()).video().start(engine().settings().text(settings::kVideoMedia));
}

void AdVideo::MoviePlay() {
    auto& ads = engine::ads::services(engine());
    std::string zone = engine().settings().text(settings::kVideoZone);
    if (ads.video().canShow(zone) && !nonPersonalisedAds(engine())) {
        prepareForVideo(engine());
        ads.video().show(zone);
        return;
    }
    if (ads.engineAds().isReady()) {
        prepareForVideo(engine());
        ads.engineAds().show();
    }
}

void AdVideo::describe(engine::ClassBuilder<AdVideo>& c) {
    c.op("MoviePlay", &AdVideo::MoviePlay);
}

}  // namespace game
