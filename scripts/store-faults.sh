#!/usr/bin/env bash
# Puts the desktop store through every fault we know of and prints what the player sees for
# each: the title's notice or offer, and what the menu's Save answers.
#   scripts/store-faults.sh [BITFLIPS] [PRESET]
# BITFLIPS (default 97) stores get one random bit flipped each; their outcomes are counted.
# Fails when a fault makes the game crash, lose a whole save silently, or say "Saved!" for a
# save that did not land.
set -uo pipefail
cd "$(dirname "$0")/.."
flips=${1:-97}
preset=${2:-default}
game=$(realpath "build/$preset/app/roomescape")
work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+rwx "$work" 2> /dev/null; rm -rf "$work"' EXIT
status=0

# As another user when we are root, so permissions mean what they mean for a player.
as_player() {
    if [[ $(id -u) -eq 0 ]]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}

printf '%s\n' '{"do":"frames","n":3}' '{"do":"dump","what":"saves"}' > "$work/title.jsonl"
printf '%s\n' '{"do":"frames","n":3}' '{"do":"call","op":"BgmManager.BgmStop"}' \
    '{"do":"call","op":"MovesWindow.Save"}' '{"do":"frames","n":1}' \
    '{"do":"dump","what":"objects"}' '{"do":"dump","what":"saves"}' > "$work/save.jsonl"
chmod 644 "$work"/*.jsonl

field() { grep -o "\"$1\":[^,}]*" <<< "$2" | head -1 | cut -d: -f2-; }

# What the title says on this store, then what a save from the room answers.
look() {
    local store=$1 runner=${2:-}
    local out saves notice offer
    out=$($runner "$game" --headless --scene title --store "$store" --script "$work/title.jsonl" 2>&1)
    local code=$?
    saves=$(grep -o '"what":"saves","value":{.*}' <<< "$out" | tail -1)
    notice=$(field notice "$saves")
    offer=$(field offer "$saves")
    title="game starts (exit $code)"
    [[ $code -ne 0 ]] && { title="GAME DOES NOT START (exit $code)"; status=1; }
    [[ $notice != null && -n $notice ]] && title="$title; notice: ${notice:0:90}"
    [[ $offer != null && -n $offer ]] && title="$title; offer: ${offer:0:90}"
    out=$($runner "$game" --headless --scene room1 --store "$store" --script "$work/save.jsonl" 2>&1)
    local saved=no failed=no sound=no
    grep -q '"name":"seikou","parent":"Menuwindow","active":true' <<< "$out" && saved=yes
    grep -q '"name":"shippai","parent":"Menuwindow","active":true' <<< "$out" && failed=yes
    grep -q '"ev":"sound","n":0}' <<< "$out" && sound=yes
    local keeping
    keeping=$(field keeping "$(grep -o '"what":"saves","value":{.*}' <<< "$out" | tail -1)")
    save="\"Saved!\": $saved, save sound: $sound, \"Not saved\": $failed"
    if [[ $keeping == false && ( $saved == yes || $sound == yes ) ]]; then
        save="$save  <-- TOLD SAVED BUT NOT KEPT"
        status=1
    fi
}

row() { printf '| %s | %s | %s |\n' "$1" "$title" "$save"; }

good_store() {  # a store with a whole save in it, and the save before it
    local store=$1
    "$game" --headless --scene room1 --store "$store" --script /dev/stdin > /dev/null 2>&1 << 'EOS'
{"do":"call","op":"MovesWindow.CloseStory"}
{"do":"call","op":"MovesWindow.Save"}
{"do":"call","op":"BgmManager.BgmStop"}
{"do":"call","op":"MovesWindow.Save"}
EOS
}

echo "| fault | title | menu save |"
echo "|---|---|---|"

d=$work/healthy; mkdir -p "$d"; good_store "$d/s.sqlite3"; look "$d/s.sqlite3"; row "none (a healthy store)"

d=$work/fileinplace; mkdir -p "$d"; echo "a file" > "$d/data"; look "$d/data/s.sqlite3"
row "data folder path is a file"

d=$work/full; mkdir -p "$d"; good_store "$d/s.sqlite3"
size_kb=$(( $(stat -c %s "$d/s.sqlite3") / 1024 ))
# No file may grow past its size now: every write that needs room fails, as on a full disk.
limited() { (ulimit -f "$size_kb"; trap '' XFSZ; "$@"); }
look "$d/s.sqlite3" limited
row "full disk (file size limit at the store's size)"

d=$work/noperm; mkdir -p "$d"; chmod 777 "$d"; good_store "$d/s.sqlite3"; chmod 000 "$d/s.sqlite3"
look "$d/s.sqlite3" as_player; row "no permission to read the store file"
[[ -f $d/s.sqlite3 ]] || { echo "  the unreadable store was moved away"; status=1; }
chmod 644 "$d/s.sqlite3"

d=$work/rofolder; mkdir -p "$d"; good_store "$d/s.sqlite3"; chmod 644 "$d"/s.sqlite3*; chmod 555 "$d"
look "$d/s.sqlite3" as_player; row "read-only folder"
chmod 755 "$d"

d=$work/zero; mkdir -p "$d"; : > "$d/s.sqlite3"; look "$d/s.sqlite3"; row "zero-length store file"

if command -v python3 > /dev/null; then
    d=$work/locked; mkdir -p "$d"; good_store "$d/s.sqlite3"
    python3 - "$d/s.sqlite3" << 'EOS' &
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("PRAGMA locking_mode=EXCLUSIVE")
c.execute("BEGIN EXCLUSIVE")
time.sleep(6)
EOS
    holder=$!
    sleep 1
    look "$d/s.sqlite3"; row "locked by another instance"
    kill "$holder" 2> /dev/null; wait "$holder" 2> /dev/null
fi

d=$work/killed; mkdir -p "$d"; good_store "$d/s.sqlite3"
printf '%s\n' '{"do":"frames","n":2}' '{"do":"call","op":"MovesWindow.CloseHowtoplay"}' \
    '{"do":"pause"}' '{"do":"frames","n":100000}' > "$work/away.jsonl"
"$game" --headless --scene room1 --store "$d/s.sqlite3" --script "$work/away.jsonl" > /dev/null 2>&1 &
pid=$!; sleep 1; kill -KILL $pid; wait $pid 2> /dev/null
look "$d/s.sqlite3"; row "killed in the background"

# Bit flips: one random bit of a good store each.
d=$work/flips; mkdir -p "$d"; good_store "$d/good.sqlite3"
bytes=$(stat -c %s "$d/good.sqlite3")
declare -A outcome
for i in $(seq 1 "$flips"); do
    f=$d/flip$i.sqlite3
    cp "$d/good.sqlite3" "$f"
    at=$(( (RANDOM * 32768 + RANDOM) % bytes ))
    bit=$(( RANDOM % 8 ))
    old=$(od -An -tu1 -j "$at" -N1 "$f" | tr -d ' ')
    printf "$(printf '\\%03o' $(( old ^ (1 << bit) )))" | dd of="$f" bs=1 seek="$at" conv=notrunc status=none
    out=$("$game" --headless --scene title --store "$f" --script "$work/title.jsonl" 2>&1)
    code=$?
    saves=$(grep -o '"what":"saves","value":{.*}' <<< "$out" | tail -1)
    if [[ $code -ne 0 ]]; then k="the game does not start"; status=1
    elif [[ $(field setAside "$saves") != '""' ]]; then k="set aside, the player told where"
    elif [[ $(field saved "$saves") == '"damaged"' ]]; then k="checksum mismatch, the save before offered"
    elif [[ $(field saved "$saves") == '"whole"' ]]; then k="no effect on the save (flip outside the flags)"
    else k="other: $(field saved "$saves")"; fi
    outcome[$k]=$(( ${outcome[$k]:-0} + 1 ))
done
for k in "${!outcome[@]}"; do
    title="${outcome[$k]} of $flips: $k"; save="-"
    row "one bit flipped"
done
exit $status
