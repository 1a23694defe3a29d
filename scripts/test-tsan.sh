#!/usr/bin/env bash
# The game's threads under ThreadSanitizer: the window tests, then both walkthroughs played in
# the real window (on a display of its own, Xvfb). Every report of every process they start is
# written to a file of its own; the run passes only when there is none.
#   scripts/test-tsan.sh [JOBS]
# Builds only what those need (the tsan preset: the game, the window tests, the replay driver)
# and plays on the pictures and sounds of the default build, which it builds first if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

if [[ ! -f build/default/assets/pictures/.drawn ]]; then
    cmake --preset default > /dev/null
    cmake --build --preset default -j "$jobs"
fi
cmake --preset tsan > /dev/null
cmake --build --preset tsan -j "$jobs" --target roomescape sdl_tests replay_frames
# The generated data is the same in every build; it is drawn once, by the default one.
mkdir -p build/tsan/assets
cp -a build/default/assets/. build/tsan/assets/

# Kept after the run, to read; emptied at its start.
reports=build/tsan/reports
rm -rf "$reports"
mkdir -p "$reports"
export TSAN_OPTIONS="suppressions=$PWD/tests/engine/sdl/tsan.supp:log_path=$PWD/$reports/report:second_deadlock_stack=1:history_size=4"
export SDL_AUDIODRIVER=dummy
status=0
echo "--- the window tests, in four shards side by side"
pids=()
for shard in 0 1 2 3; do
    GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=$shard build/tsan/tests/sdl_tests --gtest_brief=1 \
        > "$reports/shard$shard.log" 2>&1 &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        status=1
        cat "$reports/shard$i.log"
    fi
done
echo "--- both walkthroughs in the window"
(
    # shellcheck source=bench/xvfb.sh
    source bench/xvfb.sh
    start_xvfb
    SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 build/tsan/bench/frames/replay_frames build/tsan/assets 540x960 \
        tests/walkthroughs/ending1.jsonl tests/walkthroughs/ending2.jsonl
) || status=1
count=$(find "$reports" -name 'report.*' | wc -l)
if [[ $count -gt 0 ]]; then
    echo "ThreadSanitizer: $count process(es) reported (in $reports); the first report:"
    head -60 "$(find "$reports" -name 'report.*' | head -1)"
    status=1
else
    echo "ThreadSanitizer: no reports"
fi
exit $status
