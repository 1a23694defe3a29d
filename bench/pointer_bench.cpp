// What a tap costs in the room scene as the game ships it: the question of what lies under the
// finger (every shown object is asked, topmost first) and a whole tap, press and release, on a
// spot that takes none (the frame's floor, so the tap changes nothing and repeats alike).
#include <benchmark/benchmark.h>

#include "engine/backends/headless/runner.hpp"
#include "engine/input/keyboard_focus.hpp"
#include "engine/input/pointer_target.hpp"
#include "engine/input/spoken_text.hpp"
#include "game/register.hpp"

namespace {

struct Room {
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessRunner> runner;
    Room() {
        game::registerGame(registry);
        engine::RunnerOptions options;
        options.assetsDir = RE_ASSETS_DIR;
        options.scene = "room1";
        runner = std::make_unique<engine::HeadlessRunner>(registry, options, nullptr);
        runner->start();
        // Settled, with the story and instructions closed: the room's own spots are open.
        std::string error;
        for (const char* line :
             {R"({"do":"frames","n":60})", R"({"do":"call","op":"MovesWindow.CloseStory"})",
              R"({"do":"call","op":"MovesWindow.CloseHowtoplay"})", R"({"do":"frames","n":60})"})
            runner->runLine(line, error);
    }
};

// The banner band at the bottom of the canvas: no spot lies there.
constexpr float kFloorX = 540, kFloorY = 1900;

void BM_PointerTargetAt(benchmark::State& state) {
    Room room;
    auto& e = room.runner->engine();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::pointerTargetAt(e, kFloorX, kFloorY));
}
BENCHMARK(BM_PointerTargetAt)->Unit(benchmark::kMicrosecond);

void BM_TapOnTheFloor(benchmark::State& state) {
    Room room;
    auto& e = room.runner->engine();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.tap(kFloorX, kFloorY));
}
BENCHMARK(BM_TapOnTheFloor)->Unit(benchmark::kMicrosecond);

// What the browser adds to each frame that shows something new, for the screen reader and the
// keys: the look for texts that came into sight, and the focused control (looked up among the
// controls in reach). Beside it, the yardstick: the frame's draw list made anew from the tree.
void BM_SpokenTextLook(benchmark::State& state) {
    Room room;
    auto& e = room.runner->engine();
    engine::SpokenText spoken;
    engine::KeyboardFocus focus;
    focus.step(e, 1);
    const bool withFocus = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(spoken.update(e, withFocus ? focus.focused(e) : nullptr));
}
BENCHMARK(BM_SpokenTextLook)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawListAfresh(benchmark::State& state) {
    Room room;
    auto& e = room.runner->engine();
    engine::DrawList list;
    for (auto _ : state) {
        engine::noteDrawnChange();
        e.render(list);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_DrawListAfresh)->Unit(benchmark::kMicrosecond);

}  // namespace
