/*
 * Finds the loading overlay by name at start, then adds up frame times; once the total exceeds the
 * limit, every update switches the overlay off. Without an overlay nothing happens.
 */
#include "game/frontend/nowload.hpp"

#include "engine/world/engine.hpp"

namespace game {

void nowload::start() {
    auto* overlay = engine().findObject("NowLoading");
    loadingImg = overlay ? overlay->ref() : engine::Ref<engine::GameObject>();
}

void nowload::update() {
    time += engine().deltaTime();
    if (time > Del_time)
        if (auto* overlay = loadingImg.get()) overlay->setActive(false);
}

void nowload::describe(engine::ClassBuilder<nowload>& c) {
    c.field("loadingImg", &nowload::loadingImg)
        .field("Del_time", &nowload::Del_time)
        .field("time", &nowload::time);
}

}  // namespace game
