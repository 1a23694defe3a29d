// What the scene may show soon, for the backends that decode pictures ahead.
#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"

namespace engine {

void Engine::forecastPictures(std::vector<std::string>& paths) const {
    for (const auto& o : m_objects) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->alive() && c->enabled() && c->m_started) c->forecastPictures(paths);
    }
    // A hidden object on the canvas is what a tap shows at once (a mark, a cover, a window).
    static const RectF canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (const auto& o : m_objects) {
        if (!o->alive() || o->activeInHierarchy()) continue;
        const auto* image = o->getComponent<Image>();
        if (!image || image->picture->empty() || !canvasRect(*o).intersects(canvas)) continue;
        paths.push_back(image->picture->path);
    }
}

}  // namespace engine
