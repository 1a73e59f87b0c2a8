#!/usr/bin/env bash
# The long reliability run: the random-use run for many actions, in the Release and the
# sanitizer builds, then every fuzz target for longer. ACTIONS (default 100000), SEED
# (default 1) and FUZZ_SECONDS (default 300 per target) change its length.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" test
actions=${ACTIONS:-100000}
seed=${SEED:-1}
fuzz_seconds=${FUZZ_SECONDS:-300}
jobs=${JOBS:-$(nproc)}

for build in build build-asan; do
  options=(-DCMAKE_BUILD_TYPE=Release)
  [ "$build" = build-asan ] && options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRESCENT_SANITIZE=ON -DCRESCENT_BENCH=OFF)
  cmake -S "$root" -B "$root/$build" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$root/$build" -j "$jobs" --target tst_randomuse
  echo "==== random use: $actions actions, seed $seed ($build)"
  ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  CRESCENT_RANDOM_USE_ACTIONS=$actions CRESCENT_RANDOM_USE_SEED=$seed QT_QPA_PLATFORM=offscreen \
    "$root/$build/tests/tst_randomuse"
done

echo "==== fuzz targets, $fuzz_seconds s each"
FUZZ_BUDGET=$((fuzz_seconds * 100)) bash "$root/fuzz/run.sh" "$fuzz_seconds" 4
