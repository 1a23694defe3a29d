#!/usr/bin/env bash
# What can be checked of a native Android build on this machine: compiles the engine, its SDL
# and headless backends, the game and the desktop program for ARM Linux with Debian's cross
# compilers (64-bit: g++-aarch64-linux-gnu, as arm64-v8a; with --arch armhf 32-bit:
# g++-arm-linux-gnueabihf, as armeabi-v7a), installed here when missing and run as root, with
# the native build's own flags (warnings as errors) from build/default/compile_commands.json.
# Compile only: there are no ARM builds of SDL2 and SQLite here to link against. SDL's
# configuration header is the machine's own (x86-64 Linux), which differs from ARM Linux's only
# in assembly and CPU-feature switches (its x86 intrinsics header is turned off). Objects in build/arm64/. Not part of CI.
# Usage: scripts/check-arm64.sh [--arch arm64|armhf] [-j N]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=6
arch=arm64
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs="$2"; shift ;;
        --arch) arch="$2"; shift ;;
        *) echo "usage: $0 [--arch arm64|armhf] [-j N]" >&2; exit 2 ;;
    esac
    shift
done
case "$arch" in
    arm64) triple=aarch64-linux-gnu ;;
    armhf) triple=arm-linux-gnueabihf ;;
    *) echo "check-arm64: no such architecture $arch" >&2; exit 2 ;;
esac
cxx=$triple-g++
if ! command -v "$cxx" > /dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "check-arm64: needs $cxx: sudo apt-get install -y g++-$triple" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "g++-$triple"
fi
# The native build's flags, and the generated line-break table.
cmake --preset default > /dev/null
cmake --build --preset default -j "$jobs" --target re_engine > /dev/null

out=build/$arch
mkdir -p "$out"
# Each game, engine and desktop program source as the native build compiles it, with the
# cross compiler; SDL's multiarch configuration header found after everything else.
node - "$out" "$cxx" > "$out/commands.txt" << 'EOF'
const fs = require('fs');
const path = require('path');
const [out, cxx] = process.argv.slice(2);
const repo = process.cwd();
for (const e of JSON.parse(fs.readFileSync('build/default/compile_commands.json', 'utf8'))) {
  const rel = path.relative(repo, e.file);
  if (!/^(engine|game|app)\//.test(rel) || rel.startsWith('engine/backends/web/')) continue;
  const obj = path.join(out, rel.replace(/\.cpp$/, '.o'));
  fs.mkdirSync(path.dirname(obj), { recursive: true });
  // The native command as it stands (its quoting kept), another compiler and object.
  const cmd = e.command.replace(/^\S+/, cxx).replace(/ -o \S+/, ' -o ' + obj);
  console.log(cmd + ' -DSDL_DISABLE_IMMINTRIN_H -idirafter /usr/include/x86_64-linux-gnu');
}
EOF
count=$(wc -l < "$out/commands.txt")
failed=0
# shellcheck disable=SC2016
xargs -d '\n' -P "$jobs" -n 1 sh -c 'eval "$1" 2>&1 || echo "FAILED: $1"' _ < "$out/commands.txt" \
    > "$out/log.txt" || true
grep -c '^FAILED:' "$out/log.txt" > /dev/null && failed=$(grep -c '^FAILED:' "$out/log.txt")
if [ "$failed" -ne 0 ]; then
    cat "$out/log.txt" >&2
    echo "check-arm64: $failed of $count sources failed to compile for $triple" >&2
    exit 1
fi
objects=$(find "$out" -name '*.o' | wc -l)
echo "check-arm64: $count sources compiled for $triple ($objects objects, $(du -sh "$out" | cut -f1)), $("$cxx" --version | head -1)"
