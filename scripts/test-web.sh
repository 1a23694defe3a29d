#!/usr/bin/env bash
# The browser build's test: builds the web preset with the game's data (drawn by the native
# build's tools), then plays the fixture scenes and the shipped game in the machine's chromium
# on a phone-sized touch screen (tests/web), also through nginx, Caddy and Apache with the web
# build guide's configurations (tests/web/servers.test.mjs). With --bench it also measures sizes and the time to
# the first frame of both sites, and plays the game's start on a throttled phone connection
# (bench/web/phone.mjs; figures in build/web/bench*.json).
# Skips with a note, and succeeds, where Emscripten or chromium is missing and cannot be
# installed (not root).
set -euo pipefail
cd "$(dirname "$0")/.."

bench=0
[ "${1:-}" = "--bench" ] && bench=1

if ! scripts/install-deps.sh web; then
    echo "test-web: skipped, the browser build's packages are missing" >&2
    exit 0
fi
# The game's data: pictures, sounds and the room scene come from the native build's tools.
# RE_NATIVE_BUILT=1 (scripts/test.sh) says the whole default build is done and its tests are
# running meanwhile: building it again would copy the game's data anew under their feet.
native_built=${RE_NATIVE_BUILT:-0}
game=0
if scripts/install-deps.sh all; then
    if [ "$native_built" != 1 ]; then
        cmake --preset default > /dev/null
        cmake --build --preset default -j "$(nproc)" --target re_assets room_pictures re_sounds \
            room_scene web_flags
    fi
    game=1
    cmake --preset web -DRE_GAME_DATA_DIR="$PWD/build/default/assets" \
        -DRE_WEB_FLAGS_DIR="$PWD/build/default/web-flags" > /dev/null
else
    echo "test-web: the shipped game is not played, the native build's packages are missing" >&2
    cmake --preset web > /dev/null
fi
cmake --build --preset web -j "$(nproc)"

# playwright-core from npm at the version the lock file names; no browser is downloaded.
if [ ! -d tests/web/node_modules/playwright-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi

tests=(tests/web/server.test.mjs tests/web/pack_site.test.mjs tests/web/drawing_layer.test.mjs
       tests/web/browser.test.mjs tests/web/pointer.test.mjs tests/web/servers.test.mjs
       tests/web/phone.test.mjs)
if [ "$game" -eq 1 ]; then
    # The desktop's lines of every text, for the browser to set the same.
    [ "$native_built" = 1 ] || cmake --build --preset default -j "$(nproc)" --target game_tests
    rm -f build/web/text-layouts.jsonl
    RE_TEXT_LAYOUTS="$PWD/build/web/text-layouts.jsonl" build/default/tests/game_tests \
        --gtest_filter='Languages/EveryText.*' > /dev/null
    tests+=(tests/web/game.test.mjs tests/web/keyboard.test.mjs tests/web/text_layout.test.mjs)
fi
node --test --test-concurrency=1 "${tests[@]}"
if [ "$bench" -eq 1 ]; then
    node bench/web/first_frame.mjs build/web/site-fixture build/web/bench-fixture.json
    if [ "$game" -eq 1 ]; then
        node bench/web/first_frame.mjs build/web/site build/web/bench.json
        node bench/web/phone.mjs build/web/site build/web/bench-phone.json
    fi
fi
