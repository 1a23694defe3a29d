#!/usr/bin/env bash
# Late frames, memory and the room's first frame in the desktop build, beside its yardsticks
# in the same run, under one private Xvfb with SDL's dummy sound, in a 540 x 960 window and in a
# phone-sized 1080 x 1920 one (SIZES), each on the machine as it is and again with a fixed
# background load the script starts itself (LOAD busy processes, default 8, one core each):
#  - both walkthroughs (tests/walkthroughs) replayed in the real window by
#    bench/frames/replay_frames: frames drawn; what a player sees: the refreshes missed (a
#    frame presented more than 1.5 display periods after the frame before it, while the game
#    was awake), those over 33 ms and the longest; the loop passes over 16.7 ms from their start
#    to the end of their present ("step, wait in": with a renderer that waits for the refresh,
#    mostly that wait), those over 33 ms, the worst, the median; the peak resident memory of
#    the process over both; the pictures decoded
#    per distinct picture decoded in each walkthrough (1.00: none decoded twice), the
#    frames held for their pictures, the holds that kept a changed screen back longer than one
#    frame (16.7 ms) and the longest hold;
#  - the same walkthroughs once more with the refresh wait left out (SDL_RENDER_VSYNC=0): the
#    drawing cost of a frame, its median set against the room-like C frame drawn the same way;
#  - the time from starting the game on the room until its first frame, and the memory it
#    then holds (bench/frames/first_frame);
#  - the yardsticks: the bare SDL2 window (bench/bare/bare_window.cpp), the same with one
#    CJK font and one PNG drawn (bench/bare/font_and_png.cpp), and the same drawing a room-like
#    frame anew 300 times (one view, 38 blended pictures; bench/bare/room_frame.cpp), whose
#    median frame the game's median drawn frame is set against;
#  - all of it for this tree and for an earlier revision (default 8586ad3, the last before
#    pictures were decoded ahead), built apart with the same replay driver (REVISION ff86207:
#    the last before scene files were read ahead).
# Runs are interleaved; medians of RUNS are printed, with the load average (the machine may be
# shared), and every late frame and hold longer than a frame: the script line it followed and,
# from builds that tell (RE_FRAME_TRACE), where its time went.
#
#   bench/frames.sh [RUNS] [REVISION]     (run from the source tree; builds build/default)
#   BASE=DIR bench/frames.sh ...          uses an earlier revision already built in DIR
#   BASE=none bench/frames.sh ...         this tree alone
#   SIZES="1080x1920" LOAD=0 bench/frames.sh ...   one size, no load of its own
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
rev=${2:-8586ad3}
new=build/default
assets=$new/assets
. bench/xvfb.sh

cmake --build --preset default -j 4 --target roomescape replay_frames first_frame font_and_png \
    bare_window room_frame assets >/dev/null 2>&1 || cmake --build --preset default -j 4 >/dev/null
old=${BASE:-build/frames-base/build}
# BASE=none: this tree alone (an earlier revision may need libraries this machine lacks).
if [ "${BASE:-}" = none ]; then
    old=
elif [ -z "${BASE:-}" ] && { [ ! -x "$old/bench/frames/replay_frames" ] ||
    [ "$(cat build/frames-base/rev 2>/dev/null)" != "$rev" ]; }; then
    rm -rf build/frames-base && mkdir -p build/frames-base/src
    git archive "$rev" | tar -x -C build/frames-base/src
    # The same driver, built against the earlier window.
    cp -r bench/frames build/frames-base/src/bench/
    grep -q '^add_subdirectory(frames)' build/frames-base/src/bench/CMakeLists.txt ||
        echo 'add_subdirectory(frames)' >> build/frames-base/src/bench/CMakeLists.txt
    cmake -S build/frames-base/src -B "$old" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$old" -j 4 --target replay_frames roomescape >/dev/null
    echo "$rev" > build/frames-base/rev
elif [ -z "${BASE:-}" ]; then
    # The driver of this tree, should it have changed since the earlier revision was built.
    cp -r bench/frames build/frames-base/src/bench/
    cmake --build "$old" -j 4 --target replay_frames >/dev/null
fi
font=$(sed -n 's/^RE_FONT_FILE:FILEPATH=//p' $new/CMakeCache.txt)
png=$assets/pictures/views/view001.png

start_xvfb
export SDL_AUDIODRIVER=dummy

walks=(tests/walkthroughs/ending1.jsonl tests/walkthroughs/ending2.jsonl)
sizes=(${SIZES:-540x960 1080x1920})
load=${LOAD:-8}
start() {  # first frame ms, resident KiB, peak KiB
    $new/bench/frames/first_frame "$@"
}
room() {  # build size
    rm -f "$out/store.sqlite3"*
    start "$1/app/roomescape" --assets "$assets" --store "$out/store.sqlite3" \
        --language English --window "$2" --scene room1
}
# frames over worst median peak over_after_first worst_after_first over_33ms, then for each
# walkthrough its decodes per distinct picture, its frames held, the holds that kept a changed
# screen back longer than a frame and the longest hold in ms ("-" from a build that does not
# count them).
replay() {  # build size
    # The late frames go to $out/late: where in the scripts, and (a build that tells) where
    # their time went.
    REPLAY_LATE=1 RE_FRAME_TRACE=16.7 "$1/bench/frames/replay_frames" "$assets" "$2" \
        "${walks[@]}" > "$out/replay" 2> "$out/err"
    local all decodes
    all=$(sed -n 's/.*"script":"all","frames":\([0-9]*\),"over":\([0-9]*\),"worst":\([0-9.]*\),"median":\([0-9.]*\),"peak_kib":\([0-9]*\),"over_after_first":\([0-9]*\),"worst_after_first":\([0-9.]*\).*/\1 \2 \3 \4 \5 \6 \7/p' "$out/replay")
    decodes=$(sed -n 's/.*"decodes":\(-*[0-9]*\),"distinct":\(-*[0-9]*\),"held":\(-*[0-9]*\),"holds":[0-9]*,"holds_over_frame":\([0-9]*\),"longest_hold":\([0-9.]*\).*/\1 \2 \3 \4 \5/p' "$out/replay" |
        awk '{printf " %s %s %s %s", ($2 > 0 ? sprintf("%.2f", $1 / $2) : "-"), ($3 >= 0 ? $3 : "-"),
              ($3 >= 0 ? $4 : "-"), ($3 >= 0 ? $5 : "-")}')
    local over33 seen
    over33=$(sed -n 's/^late frame: \([0-9.]*\) ms.*/\1/p' "$out/err" | awk '$1 > 33.3 {n++} END {print n + 0}')
    # presented frames timed, refreshes missed, of them over 33 ms, the longest ("-" from a
    # driver that does not time them)
    seen=$(sed -n 's/.*"script":"all".*"presents":\([0-9]*\),"missed":\([0-9]*\),"missed_over_33ms":\([0-9]*\),"worst_gap":\([0-9.]*\).*/\1 \2 \3 \4/p' "$out/replay")
    echo "$all $over33$decodes ${seen:-- - - -}"
}
# The drawing cost alone: the same play with no wait for the refresh in the present.
# frames over-16.7ms worst median
drawn() {  # build size
    SDL_RENDER_VSYNC=0 "$1/bench/frames/replay_frames" "$assets" "$2" "${walks[@]}" \
        > "$out/replay" 2> "$out/err"
    sed -n 's/.*"script":"all","frames":\([0-9]*\),"over":\([0-9]*\),"worst":\([0-9.]*\),"median":\([0-9.]*\).*/\1 \2 \3 \4/p' "$out/replay"
}

# A fixed load beside the game: LOAD busy processes, stopped when the measures under load end.
busy=()
start_load() {
    for ((i = 0; i < load; i++)); do
        (while :; do :; done) &
        busy+=($!)
    done
}
stop_load() {
    for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${busy[@]}"; do wait "$p" 2>/dev/null || true; done
    busy=()
}
trap 'stop_load; cleanup' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
col() { awk -v c="$2" '{print $c}' "$out/$1" | median; }

loads=(0)
[ "$load" -gt 0 ] && loads+=("$load")
for size in "${sizes[@]}"; do
    w=${size%x*}
    h=${size#*x}
    for l in "${loads[@]}"; do
        tag="$size.$l"
        for n in bare fontpng roomlike roomlike0 room_new room_old walk_new walk_old draw_new late; do
            : > "$out/$n.$tag"
        done
        [ "$l" -gt 0 ] && start_load
        loadavg0=$(cut -d' ' -f1-3 /proc/loadavg)
        for ((r = 0; r < runs; r++)); do
            start $new/bench/bare_window "$w" "$h" 30 >> "$out/bare.$tag"
            start $new/bench/font_and_png "$font" "$png" "$w" "$h" 30 >> "$out/fontpng.$tag"
            # median p95 over
            $new/bench/room_frame "$png" "$w" "$h" 300 2>/dev/null |
                sed -n 's/.*"median_ms":\([0-9.]*\),"p95_ms":\([0-9.]*\),"over":\([0-9]*\).*/\1 \2 \3/p' \
                >> "$out/roomlike.$tag"
            SDL_RENDER_VSYNC=0 $new/bench/room_frame "$png" "$w" "$h" 300 2>/dev/null |
                sed -n 's/.*"median_ms":\([0-9.]*\),"p95_ms":\([0-9.]*\),"over":\([0-9]*\).*/\1 \2 \3/p' \
                >> "$out/roomlike0.$tag"
            room $new "$size" >> "$out/room_new.$tag"
            [ -n "$old" ] && room "$old" "$size" >> "$out/room_old.$tag"
            replay $new "$size" >> "$out/walk_new.$tag"
            sed -n "s/^/  run $((r + 1)), this tree: /; /late frame\|long hold\|missed refresh\|took/p" "$out/err" >> "$out/late.$tag"
            drawn $new "$size" >> "$out/draw_new.$tag"
            if [ -n "$old" ]; then
                replay "$old" "$size" >> "$out/walk_old.$tag"
                sed -n "s/^/  run $((r + 1)), $rev: /; /late frame\|long hold\|missed refresh\|took/p" "$out/err" >> "$out/late.$tag"
            fi
        done
        loadavg1=$(cut -d' ' -f1-3 /proc/loadavg)
        stop_load

        echo "=== $size window, background load of its own: $l busy processes"
        fp_ms=$(col "fontpng.$tag" 1)
        fp_peak=$(col "fontpng.$tag" 3)
        echo "load average before: $loadavg0, after: $loadavg1 (15 cores; other builds may run)"
        printf "%-30s %14s %12s\n" "start (median of $runs)" "first frame ms" "peak MiB"
        for n in bare fontpng room_new ${old:+room_old}; do
            label=$(case $n in bare) echo "bare SDL2 window" ;; fontpng) echo "font-and-PNG window" ;;
                room_new) echo "game, room (this tree)" ;; room_old) echo "game, room ($rev)" ;; esac)
            printf "%-30s %14.1f %12.1f   first frame %.2fx font-and-PNG\n" "$label" \
                "$(col "$n.$tag" 1)" "$(echo "$(col "$n.$tag" 3) / 1024" | bc -l)" \
                "$(echo "$(col "$n.$tag" 1) / $fp_ms" | bc -l)"
        done
        printf "\n%-24s %7s %9s %7s %9s   %9s %7s %9s %9s %9s %11s %11s %17s %11s %15s %15s\n" \
            "both walkthroughs" "frames" "missed" ">33ms" "worst ms" "step>16.7" ">33ms" \
            "worst ms" "median ms" "peak MiB" ">16.7ms (a)" "worst ms (a)" "decodes/picture" \
            "held" "holds >1 frame" "longest hold ms"
        for n in walk_new ${old:+walk_old}; do
            label=$([ $n = walk_new ] && echo "game (this tree)" || echo "game ($rev)")
            f="$n.$tag"
            printf "%-24s %7s %4s/%-4s %7s %9s   %9s %7s %9s %9s %9.1f %11s %11s %8s %8s %5s %5s %7s %7s %7s %7s   peak %.2fx font-and-PNG\n" \
                "$label" "$(col "$f" 1)" "$(col "$f" 18)" "$(col "$f" 17)" "$(col "$f" 19)" \
                "$(col "$f" 20)" "$(col "$f" 2)" "$(col "$f" 8)" "$(col "$f" 3)" \
                "$(col "$f" 4)" "$(echo "$(col "$f" 5) / 1024" | bc -l)" "$(col "$f" 6)" \
                "$(col "$f" 7)" "$(col "$f" 9)" "$(col "$f" 13)" "$(col "$f" 10)" "$(col "$f" 14)" \
                "$(col "$f" 11)" "$(col "$f" 15)" "$(col "$f" 12)" "$(col "$f" 16)" \
                "$(echo "$(col "$f" 5) / $fp_peak" | bc -l)"
        done
        echo "missed: frames presented more than 1.5 display periods after the frame before, of the"
        echo "frames timed so (presented while the game was awake); step: from a loop pass's start to"
        echo "the end of its present, the refresh wait in it"
        rl=$(col "roomlike.$tag" 1)
        printf "room-like C frame, drawn anew: median %.2f ms, 95th percentile %.2f ms, %s of 300 over 16.7 ms (refresh wait in)\n" \
            "$rl" "$(col "roomlike.$tag" 2)" "$(col "roomlike.$tag" 3)"
        for n in walk_new ${old:+walk_old}; do
            label=$([ $n = walk_new ] && echo "game (this tree)" || echo "game ($rev)")
            printf "  %-24s median step %.2fx the room-like C frame\n" "$label" \
                "$(echo "$(col "$n.$tag" 4) / $rl" | bc -l)"
        done
        rl0=$(col "roomlike0.$tag" 1)
        printf "with no refresh wait (SDL_RENDER_VSYNC=0): room-like C frame median %.2f ms, 95th percentile %.2f ms;\n" \
            "$rl0" "$(col "roomlike0.$tag" 2)"
        printf "  %-24s drawn frame median %.2f ms (%.2fx the room-like C frame), %s of %s over 16.7 ms, worst %s ms\n" \
            "game (this tree)" "$(col "draw_new.$tag" 4)" \
            "$(echo "$(col "draw_new.$tag" 4) / $rl0" | bc -l)" "$(col "draw_new.$tag" 2)" \
            "$(col "draw_new.$tag" 1)" "$(col "draw_new.$tag" 3)"
        echo "(a): after the first frame of each game, which waits for nothing on screen (the start)"
        echo "decodes/picture, held, holds >1 frame and longest hold: ending 1, then ending 2"
        echo
        echo "late frames and holds longer than a frame, run by run (the script line is the action the frame followed):"
        cat "$out/late.$tag"
        echo
        echo "runs (frames over worst median peakKiB over(a) worst(a) over33, then per walkthrough decodes held holds>1 longest, then presents missed missed>33 worst):"
        for n in walk_new ${old:+walk_old}; do echo "  $n: $(tr '\n' ';' < "$out/$n.$tag")"; done
        echo "  draw_new, no refresh wait (frames over worst median): $(tr '\n' ';' < "$out/draw_new.$tag")"
        for n in bare fontpng room_new ${old:+room_old}; do
            echo "  $n (ms rss peak): $(tr '\n' ';' < "$out/$n.$tag")"
        done
        echo "  roomlike (median p95 over): $(tr '\n' ';' < "$out/roomlike.$tag")"
        echo "  roomlike, no refresh wait (median p95 over): $(tr '\n' ';' < "$out/roomlike0.$tag")"
        echo
    done
done
