#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
# Usage: fuzz/run.sh [--merge] [seconds per target, default 60] [parallel workers per target, default 1]
# The whole run is held within FUZZ_BUDGET seconds of fuzzing (default 150, about four minutes
# with the build on two cores): with many targets each gets the budget's share when that is
# less than the seconds asked for.
# FUZZ_TARGETS (e.g. "zlevel view") runs only those targets.
# --merge adds what a run found, minimised (-merge=1), to the seeds in fuzz/corpus/<target>/;
# the hand-written seeds keep their names, merged inputs get libFuzzer's hash names.
# Prints the inputs each target ran, its coverage (cov: / ft:) and the total; exits non-zero
# on the first finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
seconds=${1:-60}
workers=${2:-1}
budget=${FUZZ_BUDGET:-150}
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCRESCENT_FUZZ=ON -DCRESCENT_BENCH=OFF >/dev/null
targets=$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
if [ -n "${FUZZ_TARGETS:-}" ]; then
  targets=$(for name in $FUZZ_TARGETS; do echo "fuzz_${name#fuzz_}"; done)
fi
count=$(echo "$targets" | wc -w)
share=$((budget / count))
if [ "$share" -lt "$seconds" ]; then
  echo "$count targets within $budget s: $share s each instead of $seconds"
  seconds=$share
fi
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
  seeds="$root/fuzz/corpus/$corpus"
  work="$build/fuzz/corpus/$corpus"
  log="$build/fuzz/$target${path:+-$path}.log"
  mkdir -p "$work" "$seeds" "$build/fuzz/findings"
  echo "--- $target${path:+ ($path path)}: $run_seconds s, $workers worker(s)"
  status=0
  (cd "$build/fuzz/findings" && CRESCENT_LOADER_PATH=$path \
    "$build/fuzz/$target" -max_total_time="$run_seconds" -timeout=10 -rss_limit_mb=2048 \
      -fork="$workers" -ignore_crashes=0 "$work" "$seeds") >"$log" 2>&1 || status=$?
  # The last status line counts the inputs of all workers.
  runs=$( (grep -Eo '^#[0-9]+' "$log" || true) | tail -1 | tr -d '#')
  runs=${runs:-0}
  total=$((total + runs))
  coverage=$( (grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" || true) | tail -1)
  echo "    $runs inputs, ${coverage:-no coverage line}"
  if [ "$status" -ne 0 ]; then
    tail -40 "$log"
    echo "FINDING in $target (inputs in $build/fuzz/findings)"
    exit "$status"
  fi
  if [ "$merge" -eq 1 ]; then
    (cd "$build/fuzz/findings" && "$build/fuzz/$target" -merge=1 "$seeds" "$work") >"$log.merge" 2>&1
    echo "    merged: $(ls "$seeds" | wc -l) seeds, $(cat "$seeds"/* | wc -c) bytes"
  fi
done
echo "fuzz total: $total inputs"
