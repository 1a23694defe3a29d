#!/usr/bin/env bash
# The layers include only downwards: engine/ never includes game/, game/ never includes a
# backend, no tool includes a backend, and a backend never includes another (they share only
# through the engine). Prints every include that breaks a rule and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Tools that play the game through the headless runner, as the tests do: the checker's
# search and the monkey. Each entry is one file; they are to move onto an engine call of their
# own, and nothing else may join this list.
allowed_tool_includes=(
    "tools/checker/checker.cpp"
    "tools/checker/solver_player.hpp"
    "tools/monkey/monkey.cpp"
)

broken=0
report() {
    echo "$1: $2" >&2
    broken=1
}

check() {  # folder, forbidden include prefix, rule text
    local folder=$1 prefix=$2 rule=$3
    [ -d "$folder" ] || return 0
    while IFS= read -r hit; do
        local file=${hit%%:*}
        if [ "$folder" = tools ]; then
            local skip=0
            for a in "${allowed_tool_includes[@]}"; do [ "$file" = "$a" ] && skip=1; done
            [ "$skip" -eq 1 ] && continue
        fi
        report "$hit" "$rule"
    done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$prefix" "$folder" \
                 --include='*.cpp' --include='*.hpp' --include='*.h' || true)
}

check engine "game/" "the engine includes the game"
# Inside the engine: the core (objects, components, the log, settings) stands on nothing above
# it in its headers; drawing, the store and the text layout never reach the world, the input
# or the advertisements.
check_headers() {  # folder, forbidden include prefix, rule text
    local folder=$1 prefix=$2 rule=$3
    while IFS= read -r hit; do report "$hit" "$rule"; done < <(grep -rnE \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$prefix" "$folder" --include='*.hpp' || true)
}
check_headers engine/core "engine/(world|drawing|input|ads|store|text|backends)/" "a core header reaches above the core"
check engine/drawing "engine/(world|input|ads|store|backends)/" "drawing reaches the world"
check engine/store "engine/(world|drawing|input|ads|text|backends)/" "the store reaches above the core"
check engine/text "engine/(world|drawing|input|ads|store|backends)/" "the text layout reaches above the core"
check game "engine/backends/" "the game includes a backend"
check tools "engine/backends/" "a tool includes a backend"
check engine/backends/sdl "engine/backends/(web|headless)/" "a backend includes another"
check engine/backends/web "engine/backends/(sdl|headless)/" "a backend includes another"
check engine/backends/headless "engine/backends/(sdl|web)/" "a backend includes another"

if [ "$broken" -ne 0 ]; then
    echo "layers: an include breaks the layers (see above)" >&2
    exit 1
fi
echo "layers: every include keeps to its layer"
