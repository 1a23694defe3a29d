#include "game/state/fade_manager.hpp"

#include <algorithm>

namespace game {

namespace {
// A half of length 0 is over as soon as it begins: its fraction is 1, not 0/0.
float fraction(float time, float interval) {
    if (interval <= 0) return 1;
    return std::clamp(time / interval, 0.f, 1.f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void FadeManager::awake() {
    if (Instance(engine()) != this) {
        engine().destroy(*this);
        return;
    }
    engine().markSurvive(gameObject());
    // While a change runs no other may start: a tap that would start one is refused whole.
    engine().setSceneChangeGate([this] { return !isFading; });
    gatesChanges = true;
    // Colour only: the pixels left unset are opaque too, so the tint covers the whole screen.
    blackTexture = engine().createTexture(32, 32, engine::TextureFormat::Rgb24);
    blackTexture->setPixel(0, 0, engine::Color{1, 1, 1, 1});
    blackTexture->apply();
}

void FadeManager::onDestroy() {
    if (gatesChanges) engine().setSceneChangeGate({});
}

void FadeManager::LoadLevel(const std::string& scene, float interval) {
    engine().startRoutine(*this, TransScene(scene, interval));
}

engine::Routine FadeManager::TransScene(std::string scene, float interval) {
    if (isFading) {
        engine().log().error("FadeManager: change to \"" + scene +
                             "\" ignored while another scene change runs");
        co_return;
    }
    isFading = true;
    // The scene's file can be read while this one darkens.
    engine().expectScene(scene);
    float time = 0;
    while (time <= interval) {
        fadeAlpha = lerp(0, 1, fraction(time, interval));
        time += engine().deltaTime();
        co_await engine::NextFrame{};
    }
    engine().loadScene(scene);
    time = 0;
    while (time <= interval) {
        fadeAlpha = lerp(1, 0, fraction(time, interval));
        time += engine().deltaTime();
        co_await engine::NextFrame{};
    }
    isFading = false;
}

void FadeManager::onGui(engine::Gui& gui) {
    if (!isFading || !blackTexture) return;
    gui.setColor(engine::Color{0, 0, 0, fadeAlpha});
    gui.drawTexture(engine::RectF{0, 0, gui.screenWidth(), gui.screenHeight()}, *blackTexture);
}

void FadeManager::describe(engine::ClassBuilder<FadeManager>&) {
    // Nothing for scenes to bind: changes are started by the game's own code.
}

}  // namespace game
