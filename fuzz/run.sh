#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
# Usage: fuzz/run.sh [seconds per target, default 60] [parallel workers per target, default 1]
# Prints the inputs each target ran and the total; exits non-zero on the first finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
workers=${2:-1}
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCRESCENT_FUZZ=ON -DCRESCENT_BENCH=OFF >/dev/null
targets=$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$build" -j 4 --target $targets

total=0
for target in $targets; do
  corpus=${target#fuzz_}
  work="$build/fuzz/corpus/$corpus"
  log="$build/fuzz/$target.log"
  mkdir -p "$work" "$build/fuzz/findings"
  echo "--- $target: $seconds s, $workers worker(s)"
  status=0
  (cd "$build/fuzz/findings" &&
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -fork="$workers" -ignore_crashes=0 "$work" "$root/fuzz/corpus/$corpus") >"$log" 2>&1 || status=$?
  # The last status line counts the inputs of all workers.
  runs=$( (grep -Eo '^#[0-9]+' "$log" || true) | tail -1 | tr -d '#')
  runs=${runs:-0}
  total=$((total + runs))
  echo "    $runs inputs"
  if [ "$status" -ne 0 ]; then
    tail -40 "$log"
    echo "FINDING in $target (inputs in $build/fuzz/findings)"
    exit "$status"
  fi
done
echo "fuzz total: $total inputs"
