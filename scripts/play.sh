#!/usr/bin/env bash
# Brings what the game needs, builds it and opens the game's window.
# Usage: scripts/play.sh [roomescape options...]   (e.g. --fullscreen, --language Japanese)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the game's window on; run it under Xvfb instead:" \
         "xvfb-run -s \"-screen 0 1080x1920x24\" scripts/play.sh" >&2
    exit 1
fi

cd "$root"
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target roomescape
exec build/default/app/roomescape "$@"
