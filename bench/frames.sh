#!/usr/bin/env bash
# Late frames, memory and the room's first frame in the desktop build, beside its yardsticks
# in the same run, under one private Xvfb in a 540 x 960 window with SDL's dummy sound:
#  - both walkthroughs (tests/walkthroughs) replayed in the real window by
#    bench/frames/replay_frames: frames drawn, frames over 16.7 ms, the worst frame, the peak
#    resident memory of the process over both;
#  - the time from starting the game on the room until its first frame, and the memory it
#    then holds (bench/frames/first_frame);
#  - the yardsticks: the bare SDL2 window (bench/bare/bare_window.cpp) and the same with one
#    CJK font and one PNG drawn (bench/bare/font_and_png.cpp);
#  - all of it for this tree and for an earlier revision (default 8586ad3, the last before
#    pictures were decoded ahead), built apart with the same replay driver (REVISION ff86207:
#    the last before scene files were read ahead).
# Runs are interleaved; medians of RUNS are printed, with the load average (the machine may be
# shared), and every late frame: the script line it followed and, from builds that tell
# (RE_FRAME_TRACE), where its time went.
#
#   bench/frames.sh [RUNS] [REVISION]     (run from the source tree; builds build/default)
#   BASE=DIR bench/frames.sh ...          uses an earlier revision already built in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
rev=${2:-8586ad3}
new=build/default
assets=$new/assets
. bench/xvfb.sh

cmake --build --preset default -j 6 --target roomescape replay_frames first_frame font_and_png \
    bare_window assets >/dev/null 2>&1 || cmake --build --preset default -j 6 >/dev/null
old=${BASE:-build/frames-base/build}
if [ -z "${BASE:-}" ] && { [ ! -x "$old/bench/frames/replay_frames" ] ||
    [ "$(cat build/frames-base/rev 2>/dev/null)" != "$rev" ]; }; then
    rm -rf build/frames-base && mkdir -p build/frames-base/src
    git archive "$rev" | tar -x -C build/frames-base/src
    # The same driver, built against the earlier window.
    cp -r bench/frames build/frames-base/src/bench/
    grep -q '^add_subdirectory(frames)' build/frames-base/src/bench/CMakeLists.txt ||
        echo 'add_subdirectory(frames)' >> build/frames-base/src/bench/CMakeLists.txt
    cmake -S build/frames-base/src -B "$old" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$old" -j 6 --target replay_frames roomescape >/dev/null
    echo "$rev" > build/frames-base/rev
elif [ -z "${BASE:-}" ]; then
    # The driver of this tree, should it have changed since the earlier revision was built.
    cp -r bench/frames build/frames-base/src/bench/
    cmake --build "$old" -j 6 --target replay_frames >/dev/null
fi
font=$(sed -n 's/^RE_FONT_FILE:FILEPATH=//p' $new/CMakeCache.txt)
png=$assets/pictures/views/view001.png

start_xvfb
export SDL_AUDIODRIVER=dummy

walks=(tests/walkthroughs/ending1.jsonl tests/walkthroughs/ending2.jsonl)
start() {  # first frame ms, resident KiB, peak KiB
    $new/bench/frames/first_frame "$@"
}
room() {
    rm -f "$out/store.sqlite3"*
    start "$1/app/roomescape" --assets "$assets" --store "$out/store.sqlite3" \
        --language English --window 540x960 --scene room1
}
replay() {  # frames over worst median peak, then over and worst after each game's first frame
    # The late frames go to $out/late: where in the scripts, and (a build that tells) where
    # their time went.
    REPLAY_LATE=1 RE_FRAME_TRACE=16.7 "$1/bench/frames/replay_frames" "$assets" 540x960 \
        "${walks[@]}" 2> "$out/err" |
        sed -n 's/.*"script":"all","frames":\([0-9]*\),"over":\([0-9]*\),"worst":\([0-9.]*\),"median":\([0-9.]*\),"peak_kib":\([0-9]*\),"over_after_first":\([0-9]*\),"worst_after_first":\([0-9.]*\).*/\1 \2 \3 \4 \5 \6 \7/p'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
col() { awk -v c="$2" '{print $c}' "$out/$1" | median; }

for n in bare fontpng room_new room_old walk_new walk_old late; do : > "$out/$n"; done
load0=$(cut -d' ' -f1-3 /proc/loadavg)
for ((r = 0; r < runs; r++)); do
    start $new/bench/bare_window 540 960 30 >> "$out/bare"
    start $new/bench/font_and_png "$font" "$png" 540 960 30 >> "$out/fontpng"
    room $new >> "$out/room_new"
    room "$old" >> "$out/room_old"
    replay $new >> "$out/walk_new"
    sed -n "s/^/  run $((r + 1)), this tree: /; /late frame\|took/p" "$out/err" >> "$out/late"
    replay "$old" >> "$out/walk_old"
    sed -n "s/^/  run $((r + 1)), $rev: /; /late frame\|took/p" "$out/err" >> "$out/late"
done
load1=$(cut -d' ' -f1-3 /proc/loadavg)

fp_ms=$(col fontpng 1)
fp_peak=$(col fontpng 3)
echo "load average before: $load0, after: $load1 (15 cores; other builds may run)"
printf "%-30s %14s %12s\n" "start (median of $runs)" "first frame ms" "peak MiB"
for n in bare fontpng room_new room_old; do
    label=$(case $n in bare) echo "bare SDL2 window" ;; fontpng) echo "font-and-PNG window" ;;
        room_new) echo "game, room (this tree)" ;; room_old) echo "game, room ($rev)" ;; esac)
    printf "%-30s %14.1f %12.1f   first frame %.2fx font-and-PNG\n" "$label" "$(col $n 1)" \
        "$(echo "$(col $n 3) / 1024" | bc -l)" "$(echo "$(col $n 1) / $fp_ms" | bc -l)"
done
printf "\n%-30s %8s %8s %10s %10s %10s %12s %12s\n" "both walkthroughs" "frames" ">16.7ms" \
    "worst ms" "median ms" "peak MiB" ">16.7ms (a)" "worst ms (a)"
for n in walk_new walk_old; do
    label=$([ $n = walk_new ] && echo "game (this tree)" || echo "game ($rev)")
    printf "%-30s %8s %8s %10s %10s %10.1f %12s %12s   peak %.2fx font-and-PNG\n" "$label" \
        "$(col $n 1)" "$(col $n 2)" "$(col $n 3)" "$(col $n 4)" \
        "$(echo "$(col $n 5) / 1024" | bc -l)" "$(col $n 6)" "$(col $n 7)" \
        "$(echo "$(col $n 5) / $fp_peak" | bc -l)"
done
echo "(a): after the first frame of each game, which waits for nothing on screen (the start)"
echo
echo "late frames, run by run (the script line is the action the frame followed):"
cat "$out/late"
echo
echo "runs (frames over worst median peakKiB):"
for n in walk_new walk_old; do echo "  $n: $(tr '\n' ';' < "$out/$n")"; done
for n in bare fontpng room_new room_old; do echo "  $n (ms rss peak): $(tr '\n' ';' < "$out/$n")"; done
