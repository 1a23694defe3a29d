/*
 * Runs one operation of the rule tables: its rows are tried in order against the flag store, and
 * the first whose tests all hold has its effects carried out on the scene, in row order.
 */
#include "game/rooms/rules.hpp"

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/rooms/views.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {

bool holds(const RuleCase& row, const FlagArray<256>& flags) {
    for (const auto& t : row.tests) {
        // Used tests are packed at the front, so the first negative flag ends them; a row without
        // tests holds at once.
        if (t.flag < 0) break;
        if (flags[t.flag] != t.want) return false;
    }
    return true;
}

void apply(const Effect& e, FlagArray<256>& flags, const RuleScene& scene) {
    switch (e.kind) {
        case EffectKind::None:
            break;
        case EffectKind::SetFlag:
            flags[e.a] = e.b != 0;
            break;
        case EffectKind::Sound:
            playSE(scene.engine, e.a);
            break;
        case EffectKind::RoomView:
            if (scene.roomStrip) scene.roomStrip->setLocalPosition(roomViewPosition(e.a));
            break;
        case EffectKind::CloseUp:
            if (scene.itemStrip) scene.itemStrip->setLocalPosition(closeUpPosition(e.a, e.b));
            break;
        case EffectKind::HideFrame: {
            // Slots count from 1, and a 0 would wrap to a huge unsigned number that fails the
            // bound check below.
            auto slot = static_cast<std::size_t>(e.a - 1);
            if (slot < scene.frames.size())
                if (auto* frame = scene.frames[slot].get()) frame->setActive(false);
            break;
        }
        case EffectKind::BgmStop:
            if (scene.water) scene.water->stop();
            break;
    }
}

}  // namespace

int runRule(std::span<const RuleCase> cases, const RuleScene& scene) {
    auto* store = FlagManager::Instance(scene.engine);
    if (!store) return -1;
    auto& flags = store->flags;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!holds(cases[i], flags)) continue;
        for (const auto& e : cases[i].effects) {
            if (e.kind == EffectKind::None) break;
            apply(e, flags, scene);
        }
        // Leaving here keeps it to one case: the effects may have set flags that would make a
        // later row hold too.
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace game
