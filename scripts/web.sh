#!/usr/bin/env bash
# Builds the browser version and serves it on this machine: open the printed address in a
# browser (a phone's browser on the same machine's network needs --host 0.0.0.0).
# Usage: scripts/web.sh [--fixture] [--port N] [--host ADDRESS] [--no-serve]
#   --fixture   serve the small test scenes (build/web/site-fixture) instead of the game
set -euo pipefail
cd "$(dirname "$0")/.."

site=build/web/site
port=8080
host=127.0.0.1
serve=1
while [ $# -gt 0 ]; do
    case "$1" in
        --fixture) site=build/web/site-fixture ;;
        --port) port="$2"; shift ;;
        --host) host="$2"; shift ;;
        --no-serve) serve=0 ;;
        *) echo "usage: $0 [--fixture] [--port N] [--host ADDRESS] [--no-serve]" >&2; exit 2 ;;
    esac
    shift
done

scripts/install-deps.sh all
# The game's data (generated pictures, sounds, the room scene) comes from the native build.
cmake --preset default > /dev/null
cmake --build --preset default -j "$(nproc)" --target re_assets room_pictures re_sounds room_scene \
    web_flags
cmake --preset web -DRE_GAME_DATA_DIR="$PWD/build/default/assets" \
    -DRE_WEB_FLAGS_DIR="$PWD/build/default/web-flags" > /dev/null
cmake --build --preset web -j "$(nproc)"
[ "$serve" -eq 1 ] || exit 0

exec node web/server.mjs "$site" --port "$port" --host "$host"
