#!/usr/bin/env bash
# Takes screenshots of each screen and of the menus over them in a window under Xvfb: OUT_DIR/<name>.png,
# optimised for the README.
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

# shoot NAME SCENE FRAMES [OPTION…]: the last of FRAMES frames of SCENE.
shoot() {
  local name=$1 scene=$2 frames=$3
  shift 3
  # The software renderer has been seen to stall a frame for a minute and then ignore SIGTERM.
  timeout -s KILL 300 xvfb-run -a -s "-screen 0 2600x2600x24" "$bin" --scene "$scene" --frames "$frames" \
    --size "$size" --data-dir "$data" --screenshot "$out/$name.png" "$@" 2>/dev/null
  if command -v optipng >/dev/null; then optipng -quiet -o2 "$out/$name.png"; fi
  echo "$out/$name.png"
}

shoot scene_title scene_title 60
echo "30 click OptionsButton" >"$script"
shoot title_options scene_title 60 --input "$script"
echo "30 click HelpButton" >"$script"
shoot title_help scene_title 60 --input "$script"
# Once the course model is prepared, one step on to checkpoint 1.
echo "260 click NextButton" >"$script"
shoot scene_select scene_select 300 --input "$script"
# The course some way into a run of the autoplay pilot, and paused there.
shoot scene_01 scene_01 1200 --autoplay
echo "1190 click PauseButton" >"$script"
shoot course_pause scene_01 1200 --autoplay --input "$script"
shoot scene_ranking scene_ranking 60
echo "30 click DeleteButton" >"$script"
shoot ranking_erase scene_ranking 60 --input "$script"
