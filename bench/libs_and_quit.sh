#!/usr/bin/env bash
# What the game loads at start and how fast it leaves, beside its yardsticks in the same run,
# under a private Xvfb with SDL's dummy sound or, with SOUND=pulse and a sound server running,
# a real one:
#  - shared libraries mapped once the first frame is shown (from /proc/PID/maps), and how many
#    of them only serve a sound mixer library and its optional formats (MIDI, tracker, FLAC,
#    MP3, Opus) and the sound servers those pull in;
#  - the resident memory at that moment (VmRSS of /proc/PID/status);
#  - leaving, timed by bench/bare/quit_timer.cpp on one monotonic clock from the ask: until the
#    window is gone from the X server (what the player sees) and until the process is gone
#    (what the system sees), asked by SIGTERM (as a session ending asks) and by the close
#    button (WM_DELETE_WINDOW through the X server); and the game's own marks (RE_QUIT_TRACE):
#    quit seen, window hidden, sound silenced, last save durable, exit called;
#  - the yardsticks: the bare SDL2 window (bench/bare/bare_window.cpp), and a program without a
#    window holding as much memory as the game did in the same run (bench/bare/resident.cpp),
#    whose leaving is only the system taking the process down.
# Medians of RUNS, interleaved, and the runs one by one. The ask comes SETTLE seconds after the
# first frame (default 0.5: the room still under its loading cover, frames running; 3: the
# room still, the loop asleep).
#
# With BEFORE=DIR, an earlier build of the game runs interleaved as well: DIR is a build folder
# with app/roomescape (bench/frames.sh leaves one in build/frames-base/build) or a source tree
# with build/default.
#
#   bench/libs_and_quit.sh [RUNS]     (run from the source tree; builds build/default first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
timer=build/default/bench/quit_timer
. bench/xvfb.sh
cmake --build --preset default -j 6 --target roomescape bare_window quit_timer resident >/dev/null

before=""
if [ -n "${BEFORE:-}" ]; then
    before=$BEFORE/app/roomescape
    [ -x "$before" ] || before=$BEFORE/build/default/app/roomescape
fi

start_xvfb
export SDL_AUDIODRIVER=${SOUND:-dummy}
optional='SDL2_mixer|fluidsynth|modplug|FLAC|mpg123|opusfile|opus\.|jack|sndfile|instpatch|readline|gomp|mp3lame|vorbisenc'

# One leaving: NAME HOW PROGRAM ARGS... appends "window exit rss libraries optional marks..."
# to $out/NAME.HOW.
one() {
    local name=$1 how=$2
    shift 2
    local flag=()
    [ "$how" = close ] && flag=(--close)
    rm -f "$out/store.sqlite3"* "$out/libs"
    local line
    line=$(RE_QUIT_TRACE=1 "$timer" "${flag[@]}" --settle "${SETTLE:-0.5}" --libs "$out/libs" "$@" 2>/dev/null) || {
        echo "$name $how: no figures" >&2
        return
    }
    local all opt
    all=$(wc -l < "$out/libs")
    opt=$(grep -cE "$optional" "$out/libs" || true)
    # window exit rss libraries optional, then the game's marks
    echo "$line" | awk -v all="$all" -v opt="$opt" '{
        printf "%s %s %s %s %s", $1, $2, $3, all, opt
        for (i = 4; i <= NF; ++i) printf " %s", $i
        printf "\n"}' >> "$out/$name.$how"
}
game() {  # NAME EXECUTABLE HOW
    one "$1" "$3" "$2" --assets build/default/assets --store "$out/store.sqlite3" \
        --language English --window 540x960 --scene room1
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
col() { [ -s "$out/$1" ] && awk -v c="$2" '{print $c}' "$out/$1" | median || echo "-"; }
mark() {  # median of one of the game's marks
    [ -s "$out/$1" ] || { echo "-"; return; }
    tr ' ' '\n' < "$out/$1" | sed -n "s/^$2=//p" | median
}

programs="bare resident game"
[ -n "$before" ] && programs="bare resident before game"
load0=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 0; r < runs; r++)); do
    for how in term close; do
        one bare $how build/default/bench/bare_window 540 960 60
        [ -n "$before" ] && game before "$before" $how
        game game build/default/app/roomescape $how
    done
    mib=$(tail -1 "$out/game.term" | awk '{printf "%d", $3 / 1024 + 0.5}')
    one resident term build/default/bench/resident "$mib"
done
load1=$(cut -d' ' -f1-3 /proc/loadavg)

echo "load average before: $load0, after: $load1 ($(nproc) cores; other work may run)"
echo "($SDL_AUDIODRIVER sound; milliseconds from the ask ${SETTLE:-0.5} s after the first frame, medians of $runs)"
printf "%-24s %9s %9s %8s | %-9s %9s %9s | %-9s %9s %9s\n" "" libraries optional "RSS MiB" \
    SIGTERM "window" "exit" close "window" "exit"
for n in $programs; do
    label=$(case $n in bare) echo "bare SDL2 window" ;; resident) echo "resident, game's size" ;;
        before) echo "game before, room" ;; *) echo "game, room" ;; esac)
    printf "%-24s %9s %9s %8.1f | %-9s %9s %9s | %-9s %9s %9s\n" "$label" "$(col $n.term 4)" \
        "$(col $n.term 5)" "$(echo "$(col $n.term 3) / 1024" | bc -l)" "" "$(col $n.term 1)" \
        "$(col $n.term 2)" "" "$(col $n.close 1)" "$(col $n.close 2)"
done
echo
echo "the game's own marks (medians, ms from the ask; -1 window: none):"
for n in $programs; do
    [ "$n" = game ] || [ "$n" = before ] || continue
    for how in term close; do
        printf "  %-7s %-6s" "$n" "$how"
        for m in seen hidden silent saved left exit; do
            v=$(mark $n.$how $m)
            [ "$v" != "-" ] && printf " %s %s" "$m" "$v"
        done
        printf "\n"
    done
done
echo
echo "runs (window exit rss libraries optional marks):"
for n in $programs; do
    for how in term close; do
        [ -s "$out/$n.$how" ] || continue
        echo "  $n $how: $(awk '{printf "%s %s; ", $1, $2}' "$out/$n.$how")"
    done
done
