#!/usr/bin/env bash
# Takes a screenshot of each of the four screens in a window under Xvfb: docs/<scene>.png.
# Usage: tools/screenshots.sh [BINARY] [OUT_DIR] [SIZE]   (defaults: build/flickball, docs, 480x800)
set -euo pipefail
bin=${1:-build/flickball}
out=${2:-docs}
size=${3:-480x800}
mkdir -p "$out"
data=$(mktemp -d)
script=$(mktemp)
trap 'rm -rf "$data" "$script"' EXIT

# A few records of its own, so that the stage select and the records show times.
n=1
for time in 00:41.27 01:05.50 00:38.12 00:52.09 01:11.64; do
  "$bin" store set "CheckPoint_$n" true --data-dir "$data" >/dev/null
  "$bin" store set "CheckPointTime_$n" "$time" --data-dir "$data" >/dev/null
  n=$((n + 1))
done

# shoot SCENE FRAMES [OPTION…]: the last of FRAMES frames of SCENE.
shoot() {
  local scene=$1 frames=$2
  shift 2
  # The software renderer has been seen to stall a frame for a minute and then ignore SIGTERM.
  timeout -s KILL 180 xvfb-run -a -s "-screen 0 2600x2600x24" "$bin" --scene "$scene" --frames "$frames" \
    --size "$size" --data-dir "$data" --screenshot "$out/$scene.png" "$@" 2>/dev/null
  echo "$out/$scene.png"
}

shoot scene_title 60
# Once the course model is prepared, one step on to checkpoint 1.
echo "260 click NextButton" >"$script"
shoot scene_select 300 --input "$script"
# The course some way into a run of the autoplay pilot.
shoot scene_01 1200 --autoplay
shoot scene_ranking 60
