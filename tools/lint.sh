#!/usr/bin/env bash
# Fails on a source file that differs from .clang-format or has a clang-tidy finding (checks in .clang-tidy).
# Usage: tools/lint.sh BUILD_DIR [JOBS]
# clang-tidy runs on the sources of src/, tests/, bench/, fuzz/ and tools/ as the build compiled them
# (compile_commands.json; the fuzz harnesses are compiled there too, as their corpus replays). A
# file that came out clean is remembered under BUILD_DIR/lint-cache by a hash of what it was checked with: the
# file, the project headers it includes (from the compiler's dependency file), its target's compile flags, the
# checks and the tool's version, with the checkout's own paths left out (LINT_CACHE=DIR shares one cache
# between checkouts). Only changed files are checked again.
set -euo pipefail
build=$(realpath "$1")
jobs=${2:-$(nproc)}
root=$(realpath "$(dirname "$0")/..")
cd "$root"
# The folders of our own sources; a build folder anywhere else in the checkout is not read.
folders='src|tests|bench|fuzz|tools'
export folders

sources() { tools/sources.sh; }

echo "lint: clang-format"
if ! sources | xargs -r -P "$jobs" -n 20 clang-format --dry-run --Werror; then
  echo "lint: files above differ from .clang-format; run 'make format'" >&2
  exit 1
fi

cache=${LINT_CACHE:-$build/lint-cache}
mkdir -p "$cache"
export build cache root
tool_key=$( (clang-tidy --version; cat .clang-tidy) | sha256sum | cut -c1-64)
export tool_key

# One source: checked unless the same inputs were clean before.
tidy_one() {
  local file=$1 depfile key output
  depfile=$(find "$build/CMakeFiles" -path "*/${file}.o.d" -print -quit)
  key=$( {
    echo "$tool_key"
    cat "$file"
    if [ -n "$depfile" ]; then
      sed "s|$root|.|g; s|$build|build|g" "${depfile%%.dir/*}.dir/flags.make"
      tr ' \\' '\n\n' <"$depfile" | grep -E "^$root/($folders)/.*\.h$" | sort -u | xargs -r cat
    fi
  } | sha256sum | cut -c1-64)
  # Without a dependency file the headers are unknown, so the result is not kept.
  [ -n "$depfile" ] && [ -e "$cache/$key" ] && return 0
  if output=$(clang-tidy -p "$build" --quiet "$file" 2>&1); then
    if [ -n "$depfile" ]; then touch "$cache/$key"; fi
    return 0
  fi
  printf '%s\n' "$output" | grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2
  return 1
}
export -f tidy_one

echo "lint: clang-tidy"
compiled=$(sed -n -E 's#^ *"file": "'"$root"'/(('"$folders"')/.*\.cpp)",?$#\1#p' "$build/compile_commands.json" | sort -u)
if ! printf '%s\n' $compiled | while read -r f; do [ -f "$f" ] && echo "$f"; done |
    xargs -r -P "$jobs" -n 1 bash -c 'tidy_one "$0"'; then
  echo "lint: clang-tidy findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "lint: clean"
