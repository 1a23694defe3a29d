#include "engine/world/registry.hpp"
#include "game/ads/ad_bg.hpp"
#include "game/ads/ad_ending.hpp"
#include "game/ads/ad_video.hpp"
#include "game/ads/banner_placements.hpp"

namespace game {

// Makes the five advertising components known to the registry, each under its own class, so scenes
// can use them.
void registerAds(engine::Registry& registry) {
    registry.add<AdHeader>();
    registry.add<AdFooter>();
    registry.add<AdBG>();
    registry.add<AdEnding>();
    registry.add<AdVideo>();
}

}  // namespace game
