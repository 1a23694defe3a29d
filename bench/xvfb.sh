# shellcheck shell=bash
# The benchmarks' own display: sourced from the source tree's root, start_xvfb starts a private
# Xvfb of 1080 x 1920 and points DISPLAY at it. It needs $out, a scratch folder, and leaves the
# server's process id in $xvfb for the caller's cleanup.
start_xvfb() {
    exec 3> "$out/display"
    Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
    DISPLAY=":$(head -1 "$out/display")"
    export DISPLAY
}
