#!/usr/bin/env bash
# Runs the libFuzzer harnesses, each for SECONDS (default 60), seeded with the game's real
# files: its scenes, its walkthrough scripts, the browser store's documents.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
# Builds them with clang (the fuzz preset) first. Corpora grow in build/fuzz/corpus; a crash
# leaves its input in build/fuzz/crashes and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
harnesses=("$@")
[[ ${#harnesses[@]} -gt 0 ]] || harnesses=(scene_loader script store_document)

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target $(printf 'fuzz_%s ' "${harnesses[@]}")

seeds_of() {
    case $1 in
        scene_loader) echo assets/scenes tests/fixtures/*/scenes build/default/assets/scenes \
            fuzz/seeds/scene_loader ;;
        script) echo tests/walkthroughs fuzz/seeds/script ;;
        store_document) echo fuzz/seeds/store_document ;;
    esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build/fuzz/crashes
status=0
for h in "${harnesses[@]}"; do
    corpus=build/fuzz/corpus/$h
    mkdir -p "$corpus"
    seeds=()
    for s in $(seeds_of "$h"); do [[ -d $s ]] && seeds+=("$s"); done
    log=build/fuzz/$h.log
    if build/fuzz/fuzz/fuzz_$h "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
        -max_len=1048576 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix=build/fuzz/crashes/"$h"- > "$log" 2>&1; then
        result="no crash"
    else
        result="FAILED (see $log and build/fuzz/crashes)"
        status=1
    fi
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    echo "fuzz_$h: $runs executions in ${seconds} s: $result"
done
exit $status
