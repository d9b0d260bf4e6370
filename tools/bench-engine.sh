#!/usr/bin/env bash
# The engine's figures, each beside its floor: the headless whole game against the Bullet steps inside it, and
# with the portable maths against the system's libm; in a window under Xvfb with Mesa's software renderer, the
# first drawn frame, the peak memory and the title's CPU at rest against the plain loop outside the engine (an
# SDL + GL window without multisampling that clears, draws one lit layer and swaps at 60 fps). Medians over RUNS
# alternating runs, with their spread.
# Usage: tools/bench-engine.sh [BUILD_DIR] [RUNS]   (BENCH_CPUS=LIST pins the runs; see tools/bench-lib.sh)
set -euo pipefail
build=${1:-build}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench-lib.sh"
game=$build/flickball
bare=$build/bench/flickball_bare_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in $(seq "$runs"); do
  pinned "$game" --headless --autoplay --stats --data-dir "$work/headless$i" >"$work/headless$i.txt"
  awk '/^wall seconds/ { wall = $3 } /^bullet steps/ { bullet = $6 }
       END { print wall / bullet > "'"$work/ratio"'"; print wall > "'"$work/wall"'"; print bullet > "'"$work/bullet"'" }' \
    "$work/headless$i.txt"
  cat "$work/ratio" >>"$work/ratios"
  cat "$work/wall" >>"$work/walls"
  cat "$work/bullet" >>"$work/bullets"
done
echo "headless autoplay, whole game, median of $runs (floor: its own Bullet steps):"
echo "  $(spread "$work/ratios" %.2f)x its Bullet steps; game $(spread "$work/walls" %.3f) s," \
  "Bullet $(spread "$work/bullets" %.3f) s"

# The keys pilot plays the same game on either maths (the touch pilot does not), so its wall time compares.
echo "headless autoplay, portable maths against the system's libm (best of 7 each, interleaved):"
for i in 1 2 3 4 5 6 7; do
  for variant in "$game" "$build/bench/flickball_libm"; do
    "$variant" --headless --autoplay --stats --data-dir "$work/maths$i" | awk '/^wall seconds/ { print $3 }' \
      >>"$work/$(basename "$variant").wall"
    rm -rf "$work/maths$i"
  done
done
sort -g "$work/flickball.wall" | head -1 >"$work/portable"
sort -g "$work/flickball_libm.wall" | head -1 >"$work/libm"
awk -v p="$(cat "$work/portable")" -v l="$(cat "$work/libm")" \
  'BEGIN { printf "  portable %.3f s, libm %.3f s: %.3fx\n", p, l, p / l }'

cat >"$work/windowed.sh" <<'SCRIPT'
set -eu
game=$1 bare=$2 work=$3 runs=$4
. "$5"
# Wall seconds from launch to exit after one drawn frame.
launch() {
  start=$(date +%s.%N)
  pinned "$@" >/dev/null 2>&1
  echo "$start $(date +%s.%N)" | awk '{ printf "%.3f\n", $2 - $1 }'
}
rss() { pinned /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f\n", $1 / 1024 }'; }
# CPU share of one core while the title rests: a 12 s run less a 2 s one, so that start-up's shader compiles
# stay out; the plain loop the same way.
cpu() {
  pinned /usr/bin/time -f "%U %S %e" -o "$work/short" "$@" $short >/dev/null
  pinned /usr/bin/time -f "%U %S %e" -o "$work/long" "$@" $long >/dev/null
  awk 'NR == FNR { s = $1 + $2; se = $3; next } { printf "%.1f\n", 100 * ($1 + $2 - s) / ($3 - se) }' \
    "$work/short" "$work/long"
}
for i in $(seq "$runs"); do
  launch "$game" --frames 1 --data-dir "$work/first$i" >>"$work/first-game"
  launch "$bare" 1 >>"$work/first-bare"
  rss "$game" --scene scene_01 --autoplay --seconds 6 --data-dir "$work/rss$i" >>"$work/rss-game"
  rss "$bare" 360 >>"$work/rss-bare"
  short="--seconds 2" long="--seconds 12" cpu "$game" --data-dir "$work/rest$i" >>"$work/cpu-game"
  short=120 long=720 cpu "$bare" >>"$work/cpu-bare"
done
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
echo "in a window (Xvfb, software GL), median of $runs (floor: the plain loop, no multisampling):"
echo "  first drawn frame, launch to exit: game $(spread "$work/first-game" %.3f) s," \
  "plain loop $(spread "$work/first-bare" %.3f) s: $(ratio "$work/first-game" "$work/first-bare")x"
echo "  peak RSS: course $(spread "$work/rss-game" %.1f) MiB, plain loop $(spread "$work/rss-bare" %.1f) MiB:" \
  "$(ratio "$work/rss-game" "$work/rss-bare")x"
echo "  CPU at rest (% of one core): title $(spread "$work/cpu-game" %.1f), plain loop" \
  "$(spread "$work/cpu-bare" %.1f): $(ratio "$work/cpu-game" "$work/cpu-bare")x"
SCRIPT
# The software renderer has been seen to stall a frame for a minute and then ignore SIGTERM.
SDL_AUDIODRIVER=dummy timeout -s KILL 900 xvfb-run -a -s "-screen 0 1200x2000x24" \
  sh "$work/windowed.sh" "$game" "$bare" "$work" "$runs" "$here/bench-lib.sh"
