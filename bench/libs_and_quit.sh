#!/usr/bin/env bash
# What the game loads at start and how fast it leaves, beside the bare SDL2 window
# (bench/bare/bare_window.cpp) in the same run, under a private Xvfb with SDL's dummy sound or,
# with SOUND=pulse and a sound server running, a real one:
#  - shared libraries mapped once the first frame is shown (from /proc/PID/maps), and how many
#    of them only serve a sound mixer library and its optional formats (MIDI, tracker, FLAC,
#    MP3, Opus) and the sound servers those pull in;
#  - the resident memory at that moment (VmRSS of /proc/PID/status);
#  - the time from asking the window to close (SIGTERM, which SDL turns into a quit) until the
#    process is gone; medians of RUNS.
#
# With BEFORE=TREE, the game built in another source tree's build/default (say an earlier
# revision's worktree) runs interleaved in the same run as a third program.
#
#   bench/libs_and_quit.sh [RUNS]     (run from the source tree; builds build/default first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
game=build/default/app/roomescape
bare=build/default/bench/bare_window
. bench/xvfb.sh
cmake --build --preset default -j 6 --target roomescape bare_window >/dev/null

start_xvfb
export SDL_AUDIODRIVER=${SOUND:-dummy}
optional='SDL2_mixer|fluidsynth|modplug|FLAC|mpg123|opusfile|opus\.|jack|sndfile|instpatch|readline|gomp|mp3lame|vorbisenc'

# One run: libraries mapped, optional ones, milliseconds to leave.
one() {
    "$@" > "$out/log" 2>&1 &
    local pid=$!
    for _ in $(seq 200); do grep -q "first frame shown" "$out/log" && break; sleep 0.05; done
    sleep 0.5
    awk '$6 ~ /\.so/ {print $6}' "/proc/$pid/maps" | sort -u > "$out/libs"
    local all opt t0 t1
    all=$(wc -l < "$out/libs")
    opt=$(grep -cE "$optional" "$out/libs" || true)
    local rss
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    t0=$(date +%s%N)
    kill -TERM "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
    t1=$(date +%s%N)
    wait "$pid" 2>/dev/null || true
    echo "$all $opt $(((t1 - t0) / 1000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

programs="bare game"
[ -n "${BEFORE:-}" ] && programs="bare before game"
: > "$out/bare"; : > "$out/game"; : > "$out/before"
for ((r = 0; r < runs; r++)); do
    one "$bare" 540 960 60 >> "$out/bare"
    if [ -n "${BEFORE:-}" ]; then
        rm -f "$out/store.sqlite3"*
        one "$BEFORE/build/default/app/roomescape" --assets "$BEFORE/build/default/assets" \
            --store "$out/store.sqlite3" --language English --window 540x960 --scene room1 \
            >> "$out/before"
    fi
    rm -f "$out/store.sqlite3"*
    one "$game" --assets build/default/assets --store "$out/store.sqlite3" --language English \
        --window 540x960 --scene room1 >> "$out/game"
done
printf "%-26s %10s %14s %10s %14s\n" "($SDL_AUDIODRIVER sound)" "libraries" "optional mix" "RSS MiB" \
    "quit ms"
for n in $programs; do
    l=$(awk '{print $1}' "$out/$n" | median)
    o=$(awk '{print $2}' "$out/$n" | median)
    q=$(awk '{print $3 / 1000}' "$out/$n" | median)
    m=$(awk '{print $4 / 1024}' "$out/$n" | median)
    printf "%-26s %10s %14s %10.1f %14.1f   quit runs: %s\n" \
        "$(case $n in bare) echo "bare SDL2 window" ;; before) echo "game before, room" ;;
           *) echo "game, room" ;; esac)" "$l" "$o" "$m" "$q" \
        "$(awk '{printf "%.1f ", $3 / 1000}' "$out/$n")"
done
