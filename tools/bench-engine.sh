#!/usr/bin/env bash
# The engine's figures: the headless whole game against the Bullet steps inside it and with the portable maths
# against the system's libm, the first drawn frame,
# peak memory of the game in a window beside a bare SDL + GL window, and the frame rate the pacer holds at
# rest with the CPU it costs. Windowed runs go under Xvfb with Mesa's software renderer.
# Usage: tools/bench-engine.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
game=$build/flickball
bare=$build/bench/flickball_bare_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "headless autoplay, whole game (best of 3):"
for i in 1 2 3; do
  "$game" --headless --autoplay --stats --data-dir "$work/headless$i" >"$work/headless$i.txt"
done
cat "$work"/headless?.txt | awk '
  /^wall seconds/ { wall = $3 }
  /^bullet steps/ { steps = $3; sub(",", "", steps); bullet = $6
                    if (best == "" || wall / bullet < best) { best = wall / bullet; w = wall; b = bullet } }
  END { printf "  %d Bullet steps, %.3f s in Bullet, %.3f s in all: %.2fx\n", steps, b, w, best }'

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
game=$1 bare=$2 work=$3
# Wall seconds from launch to exit after one drawn frame.
launch() {
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  echo "$start $(date +%s.%N)" | awk '{ printf "%.3f", $2 - $1 }'
}
echo "first drawn frame, launch to exit (3 runs): game $(for i in 1 2 3; do
  printf '%s ' "$(launch "$game" --frames 1 --data-dir "$work/first$i")"; done)s," \
  "bare window $(for i in 1 2 3; do printf '%s ' "$(launch "$bare" 1)"; done)s"
rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
game_kb=$(rss "$game" --scene scene_01 --autoplay --seconds 10 --data-dir "$work/rss")
bare_kb=$(rss "$bare" 600)
plain_kb=$(rss "$bare" 600 480x800 0)
echo "peak RSS: course in a window $((game_kb / 1024)) MiB, bare SDL + GL window $((bare_kb / 1024)) MiB" \
  "($((plain_kb / 1024)) MiB without multisampling)"
# The first frames wait on shader compiles; the pace is read over the 20 s that follow them: the frames and
# game seconds of a 22 s run less those of a 2 s one.
"$game" --seconds 2 --stats --data-dir "$work/rest" >"$work/warm.txt"
/usr/bin/time -f "%U %S %e" -o "$work/cpu" "$game" --seconds 22 --stats --data-dir "$work/rest" >"$work/rest.txt"
awk '/^frames/ { frames[FILENAME] = $2 } /^game seconds/ { game[FILENAME] = $3 }
     END { w = ARGV[1]; r = ARGV[2]
           printf "title screen at rest, 20 s after start-up: %.2f fps", (frames[r] - frames[w]) / (game[r] - game[w]) }' \
  "$work/warm.txt" "$work/rest.txt"
awk '{ printf ", CPU %.1f %% of one core\n", 100 * ($1 + $2) / $3 }' "$work/cpu"
SCRIPT
# The software renderer has been seen to stall a frame for a minute and then ignore SIGTERM.
SDL_AUDIODRIVER=dummy timeout -s KILL 300 xvfb-run -a -s "-screen 0 1200x2000x24" \
  sh "$work/windowed.sh" "$game" "$bare" "$work"
