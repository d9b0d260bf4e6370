#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang in BUILD_DIR and runs each for SECONDS, all at once,
# from the seed corpus of fuzz/corpus/ plus what earlier runs found (kept in BUILD_DIR/corpus).
set -euo pipefail
build=$1
seconds=$2
jobs=${3:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root/fuzz" -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1
harnesses=$(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
pids=()
for harness in $harnesses; do
  mkdir -p "$build/corpus/$harness" "$build/crashes/$harness"
  "$build/${harness}_fuzz" "$build/corpus/$harness" "$root/fuzz/corpus/$harness" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/crashes/$harness/" \
    >"$build/$harness.log" 2>&1 &
  pids+=($!)
done
status=0
i=0
for harness in $harnesses; do
  if wait "${pids[$i]}"; then
    echo "fuzz $harness: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$harness.log" | grep -o '[0-9]*$') runs, no fault"
  else
    echo "fuzz $harness: FAILED (see $build/$harness.log and $build/crashes/$harness/)"
    tail -40 "$build/$harness.log"
    status=1
  fi
  i=$((i + 1))
done
exit $status
