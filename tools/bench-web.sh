#!/usr/bin/env bash
# The web build's figures: the headless autoplay game under node against the desktop binary (medians of RUNS
# alternating runs with their spread, the same arguments, a throw-away data directory per run), the
# compressed size of the page's first download (the service worker fetches every file of BUILD/web), and the
# page in headless Chromium beside a bare WebGL 2 page (tools/bench-web-page.py).
# Usage: tools/bench-web.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$here/bench-lib.sh"

# Appends "LAUNCH_TO_EXIT GAME_WALL" in seconds for one run to FILE; the game's own figure leaves out start-up.
one_run() {
  local file=$1 dir=$work/data-$RANDOM$RANDOM start end
  shift
  start=$(date +%s%N)
  pinned "$@" --headless --autoplay --stats --data-dir "$dir" >"$work/out.txt"
  end=$(date +%s%N)
  rm -rf "$dir"
  awk -v t=$(((end - start) / 1000)) '/^wall seconds/ { printf "%.3f %.3f\n", t / 1e6, $3 }' "$work/out.txt" >>"$file"
}

# Interleaved, so that a busy moment of the machine hits both.
for _ in $(seq "$runs"); do
  one_run "$work/native.txt" "$build/flickball"
  one_run "$work/wasm.txt" node "$build/web-node/flickball.js"
done
for kind in native wasm; do
  cut -d' ' -f1 "$work/$kind.txt" >"$work/$kind-launch"
  cut -d' ' -f2 "$work/$kind.txt" >"$work/$kind-game"
done
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
echo "headless autoplay game, median of $runs alternating runs (floor: the native game):"
echo "  launch to exit: native $(spread "$work/native-launch" %.3f) s, wasm under node" \
  "$(spread "$work/wasm-launch" %.3f) s: $(ratio "$work/wasm-launch" "$work/native-launch")x"
echo "  game wall (--stats): native $(spread "$work/native-game" %.3f) s, wasm under node" \
  "$(spread "$work/wasm-game" %.3f) s: $(ratio "$work/wasm-game" "$work/native-game")x"

# The copies `make web` puts beside each file, which the server sends instead.
echo "first download of the page: bytes as built, as NAME.gz, as NAME.br"
for file in "$build"/web/*; do
  case "$file" in *.gz | *.br) continue ;; esac
  [ -f "$file" ] || continue
  sizes=""
  for copy in "$file" "$file.gz" "$file.br"; do
    sizes="$sizes $(if [ -f "$copy" ]; then wc -c < "$copy"; else wc -c < "$file"; fi)"
  done
  echo "$sizes $(basename "$file")"
done | awk '{ r += $1; g += $2; b += $3; printf "  %9d %9d %9d  %s\n", $1, $2, $3, $4 }
  END { printf "  %9d %9d %9d  total (%.2f, %.2f, %.2f MB)\n", r, g, b, r / 1e6, g / 1e6, b / 1e6 }'

# Debian's own interpreter: its python3-websocket drives Chromium.
/usr/bin/python3 "$here/bench-web-page.py" "$build/web"
