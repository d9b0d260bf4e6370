#!/usr/bin/env bash
# The web build's figures: the headless autoplay game under node against the desktop binary (best of RUNS
# each, the same arguments, a throw-away data directory per run), and the compressed size of the page's
# first download (the service worker fetches every file of BUILD/web).
# Usage: tools/bench-web.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "LAUNCH_TO_EXIT GAME_WALL" in seconds for one run; the game's own figure leaves out start-up.
one_run() {
  local dir=$work/data-$RANDOM$RANDOM start end
  start=$(date +%s%N)
  "$@" --headless --autoplay --stats --data-dir "$dir" >"$work/out.txt"
  end=$(date +%s%N)
  rm -rf "$dir"
  awk -v t=$(((end - start) / 1000)) '/^wall seconds/ { printf "%.3f %.3f\n", t / 1e6, $3 }' "$work/out.txt"
}

# Best launch-to-exit and best game wall of the runs in FILE.
best() { sort -n -k1,1 "$1" | awk 'NR == 1 { launch = $1 } { if (game == "" || $2 < game) game = $2 }
                                    END { print launch, game }'; }

# Interleaved, so that a busy moment of the machine hits both.
for _ in $(seq "$runs"); do
  one_run "$build/flickball" >>"$work/native.txt"
  one_run node "$build/web-node/flickball.js" >>"$work/wasm.txt"
done
read -r native_launch native_game < <(best "$work/native.txt")
read -r wasm_launch wasm_game < <(best "$work/wasm.txt")
echo "headless autoplay game, best of $runs:"
awk -v nl="$native_launch" -v ng="$native_game" -v wl="$wasm_launch" -v wg="$wasm_game" 'BEGIN {
  printf "  launch to exit: native %.3f s, wasm under node %.3f s, ratio %.2f\n", nl, wl, wl / nl
  printf "  game wall (--stats): native %.3f s, wasm under node %.3f s, ratio %.2f\n", ng, wg, wg / ng }'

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
