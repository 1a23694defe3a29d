#!/usr/bin/env bash
# The browser build's phone benchmark: builds the site with the game's data (scripts/web.sh
# --no-serve), serves it with the project's own server and plays the game's start in the
# machine's chromium under Fast 3G (also with the processor four times slower), 10 Mbit/s and an
# unthrottled connection, then scores the
# page with Lighthouse (npm, pinned in bench/web). Figures: build/web/bench-phone.json and a
# table on standard output.
# Usage: scripts/bench-web.sh [--runs N] [--profiles fast3g,slow4x,10mbit,none] [--lighthouse 0]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh --no-serve
for dir in tests/web bench/web; do
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
        (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    fi
done
node bench/web/phone.mjs build/web/site build/web/bench-phone.json "$@"
