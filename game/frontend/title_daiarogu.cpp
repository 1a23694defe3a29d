/*
 * Shows and dismisses the dialog by moving its panel rather than by switching it on and off, so
 * the panel stays active while out of sight.
 */
#include "game/frontend/title_daiarogu.hpp"

#include "engine/world/engine.hpp"
#include "game/ads/banner_placements.hpp"
#include "game/state/fade_manager.hpp"

namespace game {

namespace {
constexpr engine::Vec3 kOnScreen{0, 0, 0};
// Far enough to the side to be out of view; with a tween duration of 0 the panel jumps there.
constexpr engine::Vec3 kOffScreen{6500, 0, 0};
constexpr float kFadeToTitle = 2;
}  // namespace

void TitleDaiarogu::TitleBotton() {
    if (auto* panel = Title1.get()) engine().tweens().moveLocal(*panel, kOnScreen, 0);
}

void TitleDaiarogu::PushNoBot() {
    if (auto* panel = Title1.get()) engine().tweens().moveLocal(*panel, kOffScreen, 0);
}

void TitleDaiarogu::PushYesBot() {
    if (auto* fader = FadeManager::Instance(engine())) fader->LoadLevel("title", kFadeToTitle);
    // Runs whether or not a fader was found.
    hideBothBanners(engine());
}

void TitleDaiarogu::describe(engine::ClassBuilder<TitleDaiarogu>& c) {
    c.field("Title1", &TitleDaiarogu::Title1)
        .op("TitleBotton", &TitleDaiarogu::TitleBotton)
        .op("PushYesBot", &TitleDaiarogu::PushYesBot)
        .changesScene()
        .op("PushNoBot", &TitleDaiarogu::PushNoBot);
}

}  // namespace game
