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
# The loader runs once on each of its paths (CRESCENT_LOADER_PATH), the scalar and SSE2 ones
# for a short while.
runs_of() {
  if [ "$1" = fuzz_loader ]; then
    echo "fuzz_loader:ssse3:$seconds fuzz_loader:sse2:$(( (seconds + 3) / 4 )) fuzz_loader:scalar:$(( (seconds + 3) / 4 ))"
  else
    echo "$1::$seconds"
  fi
}
for run in $(for target in $targets; do runs_of "$target"; done); do
  IFS=: read -r target path run_seconds <<<"$run"
  corpus=${target#fuzz_}
  work="$build/fuzz/corpus/$corpus"
  log="$build/fuzz/$target${path:+-$path}.log"
  mkdir -p "$work" "$build/fuzz/findings"
  echo "--- $target${path:+ ($path path)}: $run_seconds s, $workers worker(s)"
  status=0
  (cd "$build/fuzz/findings" && CRESCENT_LOADER_PATH=$path \
    "$build/fuzz/$target" -max_total_time="$run_seconds" -timeout=10 -rss_limit_mb=2048 \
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
