# shellcheck shell=bash
# The benchmarks' scratch folder and own display, sourced from the source tree's root: $out is a
# scratch folder, and start_xvfb starts a private Xvfb of 1080 x 1920 and points DISPLAY at it;
# both go when the script exits.
out=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$out"
}
trap cleanup EXIT

start_xvfb() {
    exec 3> "$out/display"
    Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
    DISPLAY=":$(head -1 "$out/display")"
    export DISPLAY
}
