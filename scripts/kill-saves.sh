#!/usr/bin/env bash
# Kills the game with SIGKILL in the middle of its saves, KILLS times (default 1000), and
# checks after each kill that the store is whole: it opens without being set aside, the saved
# game matches its checksum (or no save had landed yet), and the game starts on it. Then kills a
# tenth as many first starts, and checks that what each leaves is taken for no save.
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

# Kills during a first start, each on a store not made yet: what is left (often a file of no
# bytes) is no save, and the next start must say nothing of one and set nothing aside.
firsts=$(( (kills + 9) / 10 ))
unmade=0 told=0
for k in $(seq 1 "$firsts"); do
    fresh=$work/first-$k
    mkdir -p "$fresh"
    "$game" --headless --store "$fresh/store.sqlite3" --script /dev/null > /dev/null 2>&1 &
    pid=$!
    sleep "0.00$(( RANDOM % 9 + 1 ))"
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    [[ -f $fresh/store.sqlite3 && ! -s $fresh/store.sqlite3 ]] && unmade=$((unmade + 1))
    out=$("$game" --headless --scene title --store "$fresh/store.sqlite3" --script "$work/check.jsonl" 2>&1 || true)
    if grep -q '"level":"error"' <<< "$out" || compgen -G "$fresh/*.corrupt-*" > /dev/null; then
        told=$((told + 1))
        echo "first start $k: the next start told of a save that never was:" >&2
        grep '"level":"error"' <<< "$out" | head -3 >&2
    fi
done
echo "kill-saves: $firsts kills during first starts: $unmade left a store of no bytes, $told next starts told of a save or set one aside"
[[ $broken -eq 0 && $told -eq 0 ]]
