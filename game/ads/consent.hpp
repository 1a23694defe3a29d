#pragma once
#include "engine/ads/ad_request.hpp"
#include "engine/world/engine.hpp"

namespace game {

// Consent flag 1: a player of the consent region accepted, so every advertisement request
// asks for non-personalised advertisements.
bool nonPersonalisedAds(engine::Engine& engine);

// The request every placement sends: the one extra "npa" = "1" when non-personalised
// advertisements are asked for, no extra at all otherwise.
engine::ads::AdRequest adRequest(bool nonPersonalised);

}  // namespace game
