#!/usr/bin/env bash
# Plays in a window when there is a display, else runs the self-playing demo headless.
set -euo pipefail
bin=$1
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "flickball: no display, so the pilot plays a demo run headless"
exec "$bin" --headless --autoplay
