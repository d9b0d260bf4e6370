#!/usr/bin/env bash
# Runs the test suite and one headless autoplay game from the AddressSanitizer + UndefinedBehaviorSanitizer
# build in BUILD_DIR; the first report of either ends the run with a failure.
set -euo pipefail
build=$1
jobs=${2:-2}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/flickball" --headless --autoplay --data-dir "$data" --log "$data/game.log" --snapshot "$data/game.json"
echo "sanitized autoplay game: $(wc -l <"$data/game.log") log lines, no report"
