#!/usr/bin/env bash
# Random play of the whole game at any size, with its invariants checked every frame:
#   scripts/monkey.sh [TAPS] [RUNS] [PRESET]
# splits TAPS (default 1000000) over RUNS runs of their own seed (default 8, run side by side)
# in the build of PRESET (default asan, so a sanitizer report fails the run too), and sums up.
# Exits non-zero when any run broke an invariant or crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
taps=${1:-1000000}
runs=${2:-8}
preset=${3:-asan}
monkey=build/$preset/tools/monkey/re_monkey
if [[ ! -x $monkey ]]; then
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" --target re_monkey
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
per=$(( (taps + runs - 1) / runs ))
pids=()
for seed in $(seq 1 "$runs"); do
    "$monkey" --taps "$per" --seed "$seed" > "$out/$seed.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then failed=$((failed + 1)); fi
done
total=0
for seed in $(seq 1 "$runs"); do
    line=$(grep '^monkey:' "$out/$seed.log" || true)
    if [[ -z $line ]]; then
        echo "seed $seed: no report (crashed):"
        tail -20 "$out/$seed.log"
        continue
    fi
    echo "${line%%$'\n'*}" | cut -c1-400
    grep -q 'every invariant held' "$out/$seed.log" || sed -n '2,$p' "$out/$seed.log" | head -40
    n=$(sed -E 's/^monkey: seed [0-9]+: ([0-9]+) taps.*/\1/' <<< "$line")
    total=$((total + n))
done
reports=$(cat "$out"/*.log | grep -c -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' || true)
echo "monkey: $total taps in $runs runs, $failed failed, $reports sanitizer reports"
[[ $failed -eq 0 && $reports -eq 0 ]]
