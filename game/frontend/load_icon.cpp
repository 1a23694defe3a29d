#include "game/frontend/load_icon.hpp"

#include "engine/world/engine.hpp"

namespace game {

void load_icon::start() {
    rotateAngle = 0;
    rotateSpeed = 80;
}

void load_icon::update() {
    // The angle grows without wrapping; the turn is in the positive sense.
    rotateAngle += engine().deltaTime() * static_cast<float>(rotateSpeed);
    gameObject().setRotation(rotateAngle);
}

void load_icon::describe(engine::ClassBuilder<load_icon>& c) {
    c.field("rotateAngle", &load_icon::rotateAngle).field("rotateSpeed", &load_icon::rotateSpeed);
}

}  // namespace game
