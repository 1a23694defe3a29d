#!/usr/bin/env bash
# Every C++ file of the repository follows .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.hpp' 2>/dev/null; git ls-files -o --exclude-standard '*.cpp' '*.hpp' 2>/dev/null)
[ -n "$files" ] || files=$(find app engine game tests bench tools -name '*.cpp' -o -name '*.hpp' 2>/dev/null)
clang-format --dry-run -Werror $files
echo "clang-format: all files formatted"
