#!/usr/bin/env bash
# Kills the game with SIGKILL in the middle of its saves, KILLS times (default 1000), and
# checks after each kill that the store is whole: it opens without being set aside, the saved
# game matches its checksum (or no save had landed yet), and the game starts on it.
#   scripts/kill-saves.sh [KILLS] [PRESET]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
preset=${2:-default}
game=build/$preset/app/roomescape
[[ -x $game ]] || { echo "build $preset first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A play that saves as fast as it can, the flags changing between saves (the music switch,
# the story and instructions windows, a new game).
script=$work/saves.jsonl
for i in $(seq 1 300); do
    echo '{"do":"call","op":"BgmManager.BgmStop"}'
    echo '{"do":"call","op":"MovesWindow.Save"}'
    echo '{"do":"call","op":"MovesWindow.CloseStory"}'
    echo '{"do":"call","op":"BgmManager.BgmPlay"}'
    echo '{"do":"call","op":"MovesWindow.Save"}'
    echo '{"do":"call","op":"FlagManager.ResetFlags"}'
    echo '{"do":"frames","n":1}'
done > "$script"
echo '{"do":"dump","what":"saves"}' > "$work/check.jsonl"

whole=0 empty=0 broken=0
store=$work/store.sqlite3
for k in $(seq 1 "$kills"); do
    "$game" --headless --scene room1 --store "$store" --script "$script" > /dev/null 2>&1 &
    pid=$!
    # Anywhere from before the first save to the middle of the run.
    sleep "0.0$(( RANDOM % 60 + 5 ))"
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    out=$("$game" --headless --scene title --store "$store" --script "$work/check.jsonl" 2>&1 || true)
    saves=$(grep -o '"what":"saves","value":{[^}]*}' <<< "$out" || true)
    if grep -q 'is not a readable store\|cannot open' <<< "$out" || [[ -z $saves ]]; then
        broken=$((broken + 1))
        echo "kill $k: the store is not whole:" >&2
        grep '"level":"error"' <<< "$out" | head -5 >&2
    elif grep -q '"saved":"whole"' <<< "$saves"; then
        whole=$((whole + 1))
    elif grep -q '"saved":"none"' <<< "$saves"; then
        empty=$((empty + 1))
    else
        broken=$((broken + 1))
        echo "kill $k: $saves" >&2
    fi
done
echo "kill-saves: $kills kills during saves: $whole stores whole with a checked save, $empty whole before any save landed, $broken not whole"
[[ $broken -eq 0 ]]
