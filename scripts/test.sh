#!/usr/bin/env bash
# Checks that the source folders include each other without a cycle, builds Crescent (warnings
# are errors here) and runs every test, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then builds and checks the Debian package, then each fuzz target
# briefly.
# FUZZ_SECONDS (default 30) sets the fuzzing time per target, 0 skips it; JOBS the build jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" test
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-30}

section() { printf '\n==== %s ====\n' "$1"; }

section "Folder layers (no include cycle)"
bash "$root/scripts/include-graph.sh"

section "Build and test (g++, Release)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCRESCENT_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
# The package test is left to the section below, which checks the package as it is shipped.
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -LE package

section "Build and test with AddressSanitizer + UndefinedBehaviorSanitizer (g++)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCRESCENT_SANITIZE=ON -DCRESCENT_BENCH=OFF -DCRESCENT_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
# Leak checking stays on: the suite, printing included, leaves nothing behind.
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 600

section "Debian package: build, unpack, start, validate, lintian"
deb=$(bash "$root/scripts/package.sh")
bash "$root/scripts/check-package.sh" "$deb"

if [ "$fuzz_seconds" -gt 0 ]; then
  section "Fuzz targets (clang, libFuzzer + ASan + UBSan), $fuzz_seconds s each"
  bash "$root/fuzz/run.sh" "$fuzz_seconds" 4
fi
section "All passed"
