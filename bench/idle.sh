#!/usr/bin/env bash
# What a still screen costs: the processor time of the game left alone on the consent screen
# (the one screen without a sound), on the title and in the room (both with music), beside its
# yardsticks in the same run: the bare SDL2 window waiting for events
# (bench/bare/bare_window.cpp), the same keeping a sound device playing silence (the floor of a
# screen with music), and the game built from an earlier revision whose loop ticks
# every frame (default b5c24ad). Every program runs under one private Xvfb in a 540 x 960
# window with SDL's dummy sound, interleaved; each is measured over SPAN seconds after a
# settling time, from /proc/PID/stat, and its wakeups: the context switches of all its threads
# (/proc/PID/task/*/status). Prints the medians per cent of one core and wakeups a second, and
# their ratios to the bare window.
#
# With BEFORE=TREE the earlier game is the one already built in that source tree's build/default
# (an earlier revision's worktree) instead of one built here from REVISION.
#
#   bench/idle.sh [RUNS] [REVISION] [SPAN]     (run from the source tree; builds build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
rev=${2:-b5c24ad}
span=${3:-8}
settle=4
new=build/default/app/roomescape
bare=build/default/bench/bare_window
yard_src=build/idle-yardstick/src
yard_bin=build/idle-yardstick/build
. bench/xvfb.sh

cmake --build --preset default -j 4 --target roomescape bare_window >/dev/null
if [ -n "${BEFORE:-}" ]; then
    yard_bin=$BEFORE/build/default
    rev=$(git -C "$BEFORE" rev-parse --short HEAD)
elif [ ! -x "$yard_bin/app/roomescape" ] || [ "$(cat build/idle-yardstick/rev 2>/dev/null)" != "$rev" ]; then
    rm -rf build/idle-yardstick && mkdir -p "$yard_src"
    git archive "$rev" | tar -x -C "$yard_src"
    cmake -S "$yard_src" -B "$yard_bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRE_BUILD_TESTS=OFF -DRE_BUILD_BENCH=OFF >/dev/null
    cmake --build "$yard_bin" -j 4 --target roomescape >/dev/null
    echo "$rev" > build/idle-yardstick/rev
fi
old=$yard_bin/app/roomescape
assets=build/default/assets

start_xvfb
export SDL_AUDIODRIVER=dummy
tck=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'; }

# One run: the per cent of one core the program used over the span, and its wakeups a second.
one() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    local a b wa wb
    a=$(cpu_ticks "$pid")
    wa=$(switches "$pid")
    sleep "$span"
    b=$(cpu_ticks "$pid")
    wb=$(switches "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$(echo "($b - $a) * 100 / $tck / $span" | bc -l) $(echo "($wb - $wa) / $span" | bc -l)"
}

game() {
    local bin=$1 scene=$2
    rm -f "$out/store.sqlite3"*
    echo "$bin" --assets "$assets" --store "$out/store.sqlite3" --language English \
        --window 540x960 --scene "$scene"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
col() { awk -v c="$2" '{print $c}' "$out/$1" | median; }

names=(bare bare_sound gdpr_new title_new room_new gdpr_old title_old room_old)
for n in "${names[@]}"; do : > "$out/$n"; done
for ((r = 0; r < runs; r++)); do
    one "$bare" 540 960 $((settle + span + 5)) >> "$out/bare"
    one "$bare" 540 960 $((settle + span + 5)) sound >> "$out/bare_sound"
    # shellcheck disable=SC2046
    one $(game "$new" gdpr) >> "$out/gdpr_new"
    # shellcheck disable=SC2046
    one $(game "$new" title) >> "$out/title_new"
    # shellcheck disable=SC2046
    one $(game "$new" room1) >> "$out/room_new"
    # shellcheck disable=SC2046
    one $(game "$old" gdpr) >> "$out/gdpr_old"
    # shellcheck disable=SC2046
    one $(game "$old" title) >> "$out/title_old"
    # shellcheck disable=SC2046
    one $(game "$old" room1) >> "$out/room_old"
done

b=$(col bare 1)
bw=$(col bare 2)
printf "%-36s %12s %14s %12s %14s\n" "still screen, ${span} s after ${settle} s" "% of a core" \
    "x bare window" "wakeups/s" "x bare window"
label() {
    case $1 in
        bare) echo "bare SDL2 window" ;;
        bare_sound) echo "bare window + sound device" ;;
        gdpr_new) echo "consent screen (silent), this build" ;;
        title_new) echo "title (music), this build" ;;
        room_new) echo "room (music), this build" ;;
        gdpr_old) echo "consent screen, earlier ($rev)" ;;
        title_old) echo "title (music), earlier ($rev)" ;;
        room_old) echo "room (music), earlier ($rev)" ;;
    esac
}
for n in "${names[@]}"; do
    m=$(col "$n" 1)
    w=$(col "$n" 2)
    ratio=$(echo "if ($b > 0) $m / $b else 0" | bc -l)
    wratio=$(echo "if ($bw > 0) $w / $bw else 0" | bc -l)
    printf "%-36s %12.3f %13.1fx %12.1f %13.2fx   runs: %s\n" "$(label "$n")" "$m" "$ratio" "$w" \
        "$wratio" "$(awk '{printf "%.3f/%.1f ", $1, $2}' "$out/$n")"
done
echo "(load $(cut -d' ' -f1-3 /proc/loadavg), clock tick 1/$tck s)"
