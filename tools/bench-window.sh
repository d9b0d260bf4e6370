#!/usr/bin/env bash
# Busy milliseconds per frame (the frame without the pacer's sleep) of the game in a window under Xvfb, each
# beside a bare loop in the same Xvfb: clear, one lit layer over the whole view, swap.
# Usage: tools/bench-window.sh [BENCH_BINARY] [FRAMES]   (defaults: build/bench/flickball_window_bench, 600)
set -euo pipefail
bin=${1:-build/bench/flickball_window_bench}
frames=${2:-600}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# run NAME SIZE SCENE [OPTION…] inside Xvfb: one line "NAME busy-ms".
cat >"$data/run.sh" <<'SCRIPT'
set -eu
bin=$1 frames=$2 data=$3
run() {
  name=$1 size=$2 scene=$3
  shift 3
  busy=$("$bin" --scene "$scene" --size "$size" --frames "$frames" --data-dir "$data/store" --stats "$@" \
    2>/dev/null | sed -n 's/.*busy \([0-9.]*\).*/\1/p')
  echo "$name $busy"
}
for size in 480x800 1080x1920; do
  run "bare@$size" "$size" bench_bare
  run "course@$size" "$size" scene_01 --autoplay
done
for balls in 100 500 1000; do
  run "balls$balls@480x800" 480x800 "bench_balls_$balls"
done
SCRIPT

# The software renderer has been seen to stall a frame for a minute and then ignore SIGTERM.
SDL_AUDIODRIVER=dummy timeout -s KILL 900 xvfb-run -a -s "-screen 0 1200x2000x24" \
  sh "$data/run.sh" "$bin" "$frames" "$data" >"$data/figures"

awk '
  { busy[$1] = $2; order[n++] = $1 }
  END {
    printf "%-20s %10s %8s %10s\n", "run", "busy ms", "fps", "x bare"
    for (i = 0; i < n; i++) {
      name = order[i]; split(name, at, "@"); bare = busy["bare@" at[2]]
      printf "%-20s %10.3f %8.0f %10.2f\n", name, busy[name], 1000 / busy[name], busy[name] / bare
    }
  }' "$data/figures"
