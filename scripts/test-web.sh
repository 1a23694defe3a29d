#!/usr/bin/env bash
# The browser build's test: builds the web preset, then plays the fixture scenes in the
# machine's chromium on a phone-sized touch screen (tests/web). With --bench it also
# measures size and time to the first frame (bench/web, figures in build/web/bench.json).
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
cmake --preset web > /dev/null
cmake --build --preset web -j "$(nproc)"

# playwright-core from npm at the version the lock file names; no browser is downloaded.
if [ ! -d tests/web/node_modules/playwright-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi

node --test --test-concurrency=1 tests/web/browser.test.mjs
if [ "$bench" -eq 1 ]; then
    node bench/web/first_frame.mjs build/web/site-fixture build/web/bench.json
fi
