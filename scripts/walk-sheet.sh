#!/usr/bin/env bash
# Plays both committed walkthroughs (tests/walkthroughs) through the headless game from a first
# start, takes a screenshot after every tap (once the frames or the wait that follow it have run),
# and tiles the screenshots in order into docs/art/walk-ending1-N.webp and walk-ending2-N.webp,
# each tile named by its tap's number and what it tapped. Run it to watch a whole play on a few
# pages, whenever the art or the walkthroughs change.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh base
cmake --preset default > /dev/null
cmake --build --preset default --target roomescape room_pictures room_scene re_assets re_pictures
per_sheet=${PER_SHEET:-30}
for ending in ending1 ending2; do
    shots=build/default/walk/$ending
    rm -rf "$shots"
    mkdir -p "$shots"
    rm -f docs/art/walk-"$ending"-*.webp
    # Before each tap, the screenshot of what the previous tap led to; the last one after a wait.
    awk -v dir="$shots" '
        function shot() { printf "{\"do\":\"screenshot\",\"file\":\"%s/%03d-%s.png\"}\n", dir, n, what }
        /"do":"tap"/ {
            if (n > 0) shot()
            n++
            what = $0
            if (match($0, /"object":"[^"]*"/)) what = substr($0, RSTART + 10, RLENGTH - 11)
            else if (match($0, /"x":[0-9.]+,"y":[0-9.]+/)) what = "tap at " substr($0, RSTART, RLENGTH)
            gsub(/[^A-Za-z0-9_.,:-]/, "_", what)
        }
        { print }
        END { print "{\"do\":\"wait\",\"seconds\":2}"; shot() }
    ' "tests/walkthroughs/$ending.jsonl" |
        build/default/app/roomescape --headless --script - > /dev/null
    build/default/tools/pictures/re_pictures --sequence-sheets "$shots" docs/art "walk-$ending" \
        "Walkthrough to $ending, the screen after each tap" "$per_sheet"
done
