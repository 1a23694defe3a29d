#!/usr/bin/env bash
# Brings every Debian package that building, playing and testing the game needs.
# Usage: scripts/install-deps.sh [base|desktop|web|all|tidy]   (default: all; tidy: what
# scripts/tidy.sh needs beside the build's packages, not part of all)
# As root it installs what is missing with apt-get; otherwise it prints the command and stops.
set -euo pipefail

# The pictures tool draws with cairo (the game's name in each language in DejaVu and Noto CJK),
# rasterises the SVG art set with librsvg, decodes the 3D art set's WebP renders with libwebp,
# writes indexed PNGs with libimagequant and libpng, and takes both sets from npm (node).
base=(cmake ninja-build g++ clang-format pkg-config libsqlite3-dev sqlite3 nlohmann-json3-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libcairo2-dev fonts-dejavu-core
      fonts-noto-cjk unicode-data librsvg2-dev libwebp-dev libimagequant-dev libpng-dev nodejs)
desktop=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-noto-cjk
         iso-flags-png-320x240 iso-flags-svg librsvg2-dev xvfb xauth xdg-utils libx11-dev)
# The browser build and its test: Debian's Emscripten, pngquant, cwebp and opusenc for the
# pictures and sounds the site serves, chromium for the test (playwright-core
# drives it; it never downloads a browser), node and npm for both; nginx (with its brotli
# module), Caddy and Apache, which the browser test starts on a loopback port with the web
# build guide's configurations.
web=(emscripten chromium nodejs pngquant webp opus-tools nginx libnginx-mod-http-brotli-static caddy
     apache2)
# The static checks of .clang-tidy (scripts/tidy.sh).
tidy=(clang-tidy)
# npm comes with some node builds; Debian's own npm package only where there is none.
command -v npm > /dev/null 2>&1 || base+=(npm)

case "${1:-all}" in
    base) wanted=("${base[@]}") ;;
    desktop) wanted=("${base[@]}" "${desktop[@]}") ;;
    web) wanted=("${base[@]}" "${web[@]}") ;;
    all) wanted=("${base[@]}" "${desktop[@]}" "${web[@]}") ;;
    tidy) wanted=("${base[@]}" "${desktop[@]}" "${tidy[@]}") ;;
    *) echo "usage: $0 [base|desktop|web|all|tidy]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The web servers are not the machine's services: installed, they must not start on port 80
# (each in the other's way); the browser test starts them itself.
if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d
    chmod 755 /usr/sbin/policy-rc.d
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
fi
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
