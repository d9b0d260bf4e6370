#!/usr/bin/env bash
# Prints the C++ sources of the checkout (src, tests, bench, fuzz, tools), tracked or new and not ignored, so
# that formatting and lint never read a build folder, wherever in the checkout it is.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(src tests bench fuzz tools)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files --cached --others --exclude-standard -- "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}"
else
  find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print
fi | while read -r f; do [ -f "$f" ] && echo "$f"; done
