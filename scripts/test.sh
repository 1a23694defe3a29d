#!/usr/bin/env bash
# Builds the game and runs every test: the browser build in chromium, then the optimised
# build (and its threads under ThreadSanitizer), then the sanitizer build. On a fresh Debian machine it first installs what the builds
# need (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

echo "=== web: build and test in chromium"
scripts/test-web.sh

jobs=$(nproc)
for preset in default asan; do
    echo "=== $preset: configure and build"
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== $preset: test"
    ctest --preset "$preset" -j "$jobs"
    if [[ $preset == default ]]; then
        echo "=== tsan: the window tests and both walkthroughs in the window"
        scripts/test-tsan.sh "$jobs"
    fi
done
