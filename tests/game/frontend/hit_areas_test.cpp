// Every target a finger can tap in the shipped scenes is big enough for a thumb: 132 canvas
// pixels square at least (44 CSS pixels on a 360 px wide phone, the smallest the game
// supports), and no two targets that can be on screen together take each other's presses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/backends/headless/runner.hpp"
#include "engine/world/widgets.hpp"
#include "game/items/flag_shown.hpp"
#include "game/register.hpp"

namespace {

constexpr float kThumb = 132;

struct Target {
    std::string name;
    const engine::GameObject* object;
    engine::RectF rect;
};

bool tappable(const engine::GameObject& o) {
    return o.getComponent<engine::Button>() || o.getComponent<engine::Slider>() ||
           o.getComponent<engine::Dropdown>();
}

bool isArrow(const std::string& name) {
    for (const char* end : {"Left", "Right", "Back", "Up", "Close"})
        if (name.size() > std::strlen(end) && name.ends_with(end) &&
            name.find("Spot") == std::string::npos)
            return true;
    return false;
}

// Whether some part of `under` that `over` leaves free still takes a thumb.
bool thumbLeft(const engine::RectF& under, const engine::RectF& over) {
    const float left = over.x - under.x, right = under.x + under.w - (over.x + over.w);
    const float above = over.y - under.y, below = under.y + under.h - (over.y + over.h);
    return ((left >= kThumb || right >= kThumb) && under.h >= kThumb) ||
           ((above >= kThumb || below >= kThumb) && under.w >= kThumb);
}

// What a target shares the screen with: the window or cover it lies in (an object at the
// scene's root that shields what is behind it), else everything else that is not in one.
const engine::GameObject* layer(const engine::GameObject* o) {
    while (o->parent())
        o = o->parent();
    const auto* image = o->getComponent<engine::Image>();
    return image && image->raycastTarget ? o : nullptr;
}

// The flags under which the scene's FlagShown components show each object they switch.
std::map<const engine::GameObject*, game::FlagCondition> shownWhen(engine::Engine& e) {
    std::map<const engine::GameObject*, game::FlagCondition> out;
    for (const auto& o : e.objects())
        if (auto* shown = o->getComponent<game::FlagShown>()) {
            std::string_view text = shown->conditions;
            for (auto& ref : shown->objects) {
                std::size_t end = text.find(';');
                game::FlagCondition c;
                if (ref.get() && game::FlagCondition::parse(text.substr(0, end), c))
                    out[ref.get()] = c;
                text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            }
        }
    return out;
}

// Whether two conditions can never hold at once: each of the first's alternatives wants a
// flag one way that every alternative of the second wants the other (the closed gate's remark
// and the open gate's way out).
bool apart(const game::FlagCondition& a, const game::FlagCondition& b) {
    if (a.negated || b.negated || a.empty() || b.empty()) return false;
    for (auto& x : a.alternatives)
        for (auto& y : b.alternatives) {
            bool clash = false;
            for (auto& t : x)
                for (auto& u : y)
                    clash = clash || (t.flag == u.flag && t.set != u.set);
            if (!clash) return false;
        }
    return true;
}

TEST(HitAreas, EveryTargetIsThumbSizedAndApartFromItsNeighbours) {
    for (const char* scene : {"gdpr", "title", "room1", "ending1", "ending2"}) {
        engine::Registry registry;
        game::registerGame(registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        options.scene = scene;
        engine::HeadlessRunner runner(registry, options, [](const std::string&) {});
        ASSERT_TRUE(runner.start()) << scene;
        runner.frames(2);
        engine::Engine& e = runner.engine();
        std::vector<Target> targets;
        for (const auto& o : e.objects())
            if (o->alive() && tappable(*o))
                targets.push_back({o->name(), o.get(), e.canvasRect(*o)});
        const auto conditions = shownWhen(e);
        auto never = [&](const engine::GameObject* a, const engine::GameObject* b) {
            auto ca = conditions.find(a), cb = conditions.find(b);
            return ca != conditions.end() && cb != conditions.end() &&
                   apart(ca->second, cb->second);
        };
        for (const Target& t : targets) {
            EXPECT_GE(t.rect.w, kThumb) << scene << "/" << t.name << " is " << t.rect.w << " wide";
            EXPECT_GE(t.rect.h, kThumb) << scene << "/" << t.name << " is " << t.rect.h << " tall";
        }
        for (std::size_t i = 0; i < targets.size(); ++i)
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const Target &a = targets[i], &b = targets[j];
                if (layer(a.object) != layer(b.object) || never(a.object, b.object)) continue;
                const float ox = std::min(a.rect.x + a.rect.w, b.rect.x + b.rect.w) -
                                 std::max(a.rect.x, b.rect.x);
                const float oy = std::min(a.rect.y + a.rect.h, b.rect.y + b.rect.h) -
                                 std::max(a.rect.y, b.rect.y);
                if (ox <= 0.5f || oy <= 0.5f) continue;
                // The arrows and close buttons lie over the room's spots by design and take
                // the presses there; the spot's middle must stay its own.
                const Target* over = isArrow(a.name) ? &a : isArrow(b.name) ? &b : nullptr;
                const Target* under = over == &a ? &b : &a;
                if (over && !isArrow(under->name)) {
                    EXPECT_TRUE(thumbLeft(under->rect, over->rect))
                        << scene << ": " << over->name << " leaves no thumb's room of "
                        << under->name;
                    continue;
                }
                ADD_FAILURE() << scene << ": " << a.name << " and " << b.name << " overlap";
            }
    }
}

}  // namespace
