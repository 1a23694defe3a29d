#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "game/rooms/views.hpp"

namespace engine {
class AudioSource;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The puzzle as data. Every rule operation (a conditional move, a pick-up, a use, the choice
// of an item's close-up) is a few consecutive rows of a table, one row per case: the flag
// tests the case needs, in the order they are read, and the effects it has, in the order the
// player sees and hears them. The first row of an operation whose tests all hold runs; when
// none holds the operation does nothing at all.

// A test of one game flag: true (`flag(n)`) or false (`notFlag(n)`). An unused slot has no
// flag.
struct FlagTest {
    int flag = -1;
    bool want = true;
};

enum class EffectKind {
    None,       // an unused slot
    SetFlag,    // game flag `a` := `b` != 0
    Sound,      // sound effect `a`
    RoomView,   // room view `a` on the room strip
    CloseUp,    // close-up view `b` of item `a` on the item strip
    HideFrame,  // hide the selection frame of slot `a`
    BgmStop,    // stop the room's water sound
};

struct Effect {
    EffectKind kind = EffectKind::None;
    int a = 0;
    int b = 0;
};

constexpr std::size_t kMaxTests = 5;
constexpr std::size_t kMaxEffects = 8;

struct RuleCase {
    std::string_view op;
    std::array<FlagTest, kMaxTests> tests{};
    std::array<Effect, kMaxEffects> effects{};
};

// The words the tables are written in, close to the way the game's puzzle notes read. They
// live apart so that short names like `set` and `view` stay inside the tables that use them.
namespace rule {

constexpr FlagTest flag(int n) {
    return {.flag = n, .want = true};
}
constexpr FlagTest notFlag(int n) {
    return {.flag = n, .want = false};
}
constexpr Effect set(int n, bool value) {
    return {.kind = EffectKind::SetFlag, .a = n, .b = value ? 1 : 0};
}
constexpr Effect sound(int n) {
    return {.kind = EffectKind::Sound, .a = n};
}
constexpr Effect view(int n) {
    return {.kind = EffectKind::RoomView, .a = n};
}
constexpr Effect closeUp(int item, int itemView) {
    return {.kind = EffectKind::CloseUp, .a = item, .b = itemView};
}
constexpr Effect hideFrame(int slot) {
    return {.kind = EffectKind::HideFrame, .a = slot};
}
constexpr Effect bgmStop() {
    return {.kind = EffectKind::BgmStop};
}

}  // namespace rule

// What a rule acts on. Anything missing is skipped: a rule never fails half-way because the
// scene lacks an object.
struct RuleScene {
    engine::Engine& engine;
    engine::GameObject* roomStrip = nullptr;
    engine::GameObject* itemStrip = nullptr;
    std::span<const engine::Ref<engine::GameObject>> frames = {};  // slot 1 first
    engine::AudioSource* water = nullptr;
};

// Runs the first case whose tests hold and returns its index within `cases`; -1 when none
// held or there is no flag store. Allocates nothing beyond what the trace does when it is on.
int runRule(std::span<const RuleCase> cases, const RuleScene& scene);

// The rows of one operation are written together; the operations of a table are told apart
// by name, so a table must never split an operation.
template <std::size_t N>
constexpr bool opsAreContiguous(const std::array<RuleCase, N>& table) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (table[j].op == table[i].op && table[j - 1].op != table[i].op) return false;
    return true;
}

template <std::size_t N>
constexpr int countOps(const std::array<RuleCase, N>& table) {
    int ops = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (i == 0 || table[i].op != table[i - 1].op) ++ops;
    return ops;
}

// Every row of a table needs its tests and effects packed at the front (the interpreter
// stops at the first unused slot), and names only flags, views and frames that exist.
constexpr bool effectIsValid(const Effect& e) {
    switch (e.kind) {
        case EffectKind::None:
        case EffectKind::BgmStop:
            return true;
        case EffectKind::SetFlag:
            return e.a >= 0 && e.a < 256;
        case EffectKind::Sound:
            return e.a >= 0;
        case EffectKind::RoomView:
            return e.a >= 1 && e.a <= kRoomViewCount;
        case EffectKind::CloseUp:
            return closeUpOrdinal(e.a, e.b) >= 0;
        case EffectKind::HideFrame:
            return e.a >= 1 && e.a <= 10;
    }
    return false;
}

template <std::size_t N>
constexpr bool rowsAreWellFormed(const std::array<RuleCase, N>& table) {
    for (const auto& row : table) {
        for (std::size_t i = 1; i < kMaxTests; ++i)
            if (row.tests[i].flag >= 0 && row.tests[i - 1].flag < 0) return false;
        for (std::size_t i = 1; i < kMaxEffects; ++i)
            if (row.effects[i].kind != EffectKind::None &&
                row.effects[i - 1].kind == EffectKind::None)
                return false;
        for (const auto& t : row.tests)
            if (t.flag > 255) return false;
        for (const auto& e : row.effects)
            if (!effectIsValid(e)) return false;
    }
    return true;
}

// Registers one operation per name of the table on a component class; `scene` gives the
// objects the component's rules act on.
template <class Builder, std::size_t N, class MakeScene>
void addRuleOps(Builder& builder, const std::array<RuleCase, N>& table, MakeScene scene) {
    std::size_t first = 0;
    for (std::size_t i = 1; i <= N; ++i) {
        if (i < N && table[i].op == table[first].op) continue;
        std::span<const RuleCase> cases(table.data() + first, i - first);
        builder.op(std::string(table[first].op),
                   [cases, scene](auto& self) { runRule(cases, scene(self)); });
        first = i;
    }
}

}  // namespace game
