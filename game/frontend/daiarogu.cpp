/*
 * Brings the End1 panel on screen when the back key goes down on Android; PushYes() then quits,
 * and PushNo() puts the panel back off screen. Both moves last zero seconds, so the panel jumps
 * instead of sliding.
 */
#include "game/frontend/daiarogu.hpp"

#include "engine/world/engine.hpp"

namespace game {

namespace {
constexpr engine::Vec3 kOnScreen{0, 0, 0};
constexpr engine::Vec3 kOffScreen{4500, 0, 0};
}  // namespace

void Daiarogu::update() {
    // Only Android phones have the back key that asks to leave.
    if (engine().system().platform != "Android" || !engine().backKeyDown()) return;
    // Without a panel in End1 the key press has no effect.
    if (auto* panel = End1.get()) engine().tweens().moveLocal(*panel, kOnScreen, 0);
}

void Daiarogu::PushYes() {
    engine().quit();
}

void Daiarogu::PushNo() {
    if (auto* panel = End1.get()) engine().tweens().moveLocal(*panel, kOffScreen, 0);
}

void Daiarogu::describe(engine::ClassBuilder<Daiarogu>& c) {
    c.field("End1", &Daiarogu::End1)
        .op("PushYes", &Daiarogu::PushYes)
        .op("PushNo", &Daiarogu::PushNo);
}

}  // namespace game
