#!/usr/bin/env bash
# Builds the game and runs every test: the optimised build (and its threads under
# ThreadSanitizer), the sanitizer build and the browser build in chromium, and says how long
# each stage took. On a fresh Debian machine it first
# installs what the builds need (scripts/install-deps.sh).
#
# The optimised build comes first: it fails soonest on a broken change, and it draws the
# pictures and synthesises the sounds that the other two take from it (the sanitizer build
# through RE_GENERATED_FROM, the browser build through RE_GAME_DATA_DIR), so that no slow
# instrumented tool draws them again. The browser build's code compiles beside the optimised
# build, and the browser stage then runs beside the rest: most of it is encoding the site's
# pictures and playing it in one chromium, which leave cores free. Its output is written to
# build/web-stage.log and shown when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

jobs=$(nproc)
stages=()
started=$SECONDS
stage() {  # name, command...
    local name=$1 began=$SECONDS
    shift
    echo "=== $name"
    "$@"
    stages+=("$(printf '%5d s  %s' $((SECONDS - began)) "$name")")
}

# The browser stage in a process group of its own, so that it ends with this script. The
# browser build's code needs none of the game's data: it compiles beside the default build
# (should that fail, test-web.sh builds it again and says why); the rest waits for the
# default build, which writes the data.
mkdir -p build
web_log=build/web-stage.log
default_built=build/.default-built
rm -f "$default_built"
web_began=$SECONDS
set -m
(
    cmake --preset web -DRE_GAME_DATA_DIR="$PWD/build/default/assets" \
        -DRE_WEB_FLAGS_DIR="$PWD/build/default/web-flags" > /dev/null &&
        cmake --build --preset web -j "$jobs" --target roomescape || true
    while [ ! -e "$default_built" ]; do sleep 1; done
    RE_NATIVE_BUILT=1 scripts/test-web.sh
) > "$web_log" 2>&1 &
web_pid=$!
set +m
trap 'kill -- -"$web_pid" 2> /dev/null || true' EXIT

stage "default: configure and build" \
    bash -c "cmake --preset default > /dev/null && cmake --build --preset default -j $jobs"
touch "$default_built"
echo "=== web: build and test in chromium, beside the rest (output in $web_log)"

stage "default: test" ctest --preset default -j "$jobs"
stage "tsan: the window tests and both walkthroughs in the window" scripts/test-tsan.sh "$jobs"
stage "asan: configure and build" \
    bash -c "cmake --preset asan -DRE_GENERATED_FROM='$PWD/build/default' > /dev/null &&
             cmake --build --preset asan -j $jobs"
stage "asan: test" ctest --preset asan -j "$jobs"

echo "=== web: waiting for the browser stage"
web_status=0
wait "$web_pid" || web_status=$?
trap - EXIT
cat "$web_log"
stages+=("$(printf '%5d s  %s' $((SECONDS - web_began)) "web: build and test in chromium (beside)")")
if [ "$web_status" -ne 0 ]; then
    echo "=== web: the browser stage failed (exit $web_status; its output is above)" >&2
    exit "$web_status"
fi

echo "=== every test passed; the stages took:"
printf '%s\n' "${stages[@]}"
printf '%5d s  in all\n' $((SECONDS - started))
