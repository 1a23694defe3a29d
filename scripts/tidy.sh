#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ file of the default build:
#   scripts/tidy.sh [JOBS] [FILE-REGEX]
# (default: every core; every file of app, engine, game, tools, tests, bench). It takes long
# (some 20 minutes of processor time, 5 on 4 free cores), so CI does not run it; run it before
# a large change lands. Needs clang-tidy (scripts/install-deps.sh tidy).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
files=${2:-"^$PWD/(app|engine|game|tools|tests|bench)/"}
scripts/install-deps.sh tidy
[ -f build/default/compile_commands.json ] || cmake --preset default > /dev/null
# The build's generated headers must be there before their includers are read.
cmake --build --preset default -j "$jobs" --target re_engine > /dev/null
# The compile commands are GCC's: clang does not know some of its warning options.
run-clang-tidy -p build/default -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
    "$files"
