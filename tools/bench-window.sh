#!/usr/bin/env bash
# Busy milliseconds per frame (the frame without the pacer's sleep) in a window under Xvfb, each beside the
# plain loop outside the engine at the same size (an SDL + GL window without multisampling: clear, one lit
# layer, swap), and the engine's own bare scene for what the engine adds to that. Medians over RUNS rounds of
# alternating runs, with their spread; the 5000 bodies also give their longest frame.
# Usage: tools/bench-window.sh [BUILD_DIR] [FRAMES] [RUNS]   (defaults: build, 300, 3)
set -euo pipefail
build=${1:-build}
frames=${2:-300}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

cat >"$data/run.sh" <<'SCRIPT'
set -eu
build=$1 frames=$2 runs=$3 data=$4
. "$5"
# game NAME SIZE SCENE [OPTION…]: appends this run's busy ms to $data/NAME.
game() {
  name=$1 size=$2 scene=$3
  shift 3
  pinned "$build/bench/flickball_window_bench" --scene "$scene" --size "$size" --frames "$frames" \
    --data-dir "$data/store" --stats "$@" 2>/dev/null >"$data/out"
  sed -n 's/.*, busy \([0-9.]*\).*/\1/p' "$data/out" >>"$data/$name"
  sed -n 's/^longest busy frame \([0-9.]*\).*/\1/p' "$data/out" >>"$data/$name.longest"
}
plain() {
  pinned "$build/bench/flickball_bare_window" "$frames" "$1" | sed -n 's/^busy ms per frame //p' \
    >>"$data/plain@$1"
}
for _ in $(seq "$runs"); do
  for size in 480x800 1080x1920; do
    plain "$size"
    game "title@$size" "$size" scene_title
    game "course@$size" "$size" scene_01 --autoplay
    game "engine-bare@$size" "$size" bench_bare
  done
  plain 480x800
  for balls in 100 500 1000; do
    game "balls$balls@480x800" 480x800 "bench_balls_$balls"
  done
  game "course-msaa@480x800" 480x800 scene_01 --autoplay --multisampling on
  game "bodies5000@480x800" 480x800 bench_bodies_5000
done
SCRIPT

# The software renderer has been seen to stall a frame for a minute and then ignore SIGTERM.
SDL_AUDIODRIVER=dummy timeout -s KILL 1800 xvfb-run -a -s "-screen 0 1200x2000x24" \
  sh "$data/run.sh" "$build" "$frames" "$runs" "$data" "$here/bench-lib.sh"

. "$here/bench-lib.sh"
echo "busy ms per frame in a window (Xvfb, software GL), median of $runs rounds of $frames frames;"
echo "floor: the plain loop at the same size"
printf '%-22s %-26s %6s %9s\n' run "busy ms (spread)" fps "x plain"
for name in title@480x800 course@480x800 engine-bare@480x800 title@1080x1920 course@1080x1920 \
  engine-bare@1080x1920 balls100@480x800 balls500@480x800 balls1000@480x800 course-msaa@480x800 \
  bodies5000@480x800; do
  busy=$(median "$data/$name")
  floor=$(median "$data/plain@${name#*@}")
  printf '%-22s %-26s %6.0f %9.2f\n' "$name" "$(spread "$data/$name" %.3f)" \
    "$(awk -v b="$busy" 'BEGIN { print 1000 / b }')" "$(awk -v b="$busy" -v f="$floor" 'BEGIN { print b / f }')"
done
for size in 480x800 1080x1920; do
  printf '%-22s %-26s\n' "plain loop@$size" "$(spread "$data/plain@$size" %.3f)"
done
echo "5000 bodies, longest busy frame after the first: $(spread "$data/bodies5000@480x800.longest" %.1f) ms"
