#!/usr/bin/env bash
# Checks that the source folders include each other without a cycle, builds Crescent (warnings
# are errors here) and runs every test, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then builds and checks the Debian package, then each fuzz target
# briefly.
# FUZZ_SECONDS (default 30) sets the fuzzing time per target, 0 skips it; JOBS the build jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"  # cmake and ctest find the presets in the current folder
bash "$root/scripts/install-deps.sh" test
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-30}

section() { printf '\n==== %s ====\n' "$1"; }

section "Folder layers (no include cycle)"
bash "$root/scripts/include-graph.sh"

section "Build and test (g++, Release)"
# The build folders are the presets' (CMakePresets.json), apart from a build/ made by hand.
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
# The package test is left to the section below, which checks the package as it is shipped.
ctest --preset test -j "$jobs"

section "Build and test with AddressSanitizer + UndefinedBehaviorSanitizer (g++)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The sanitizers' settings are the preset's; leak checking stays on: the suite, printing
# included, leaves nothing behind.
ctest --preset asan -j "$jobs"

section "Debian package: build, unpack, start, validate, lintian"
deb=$(bash "$root/scripts/package.sh")
bash "$root/scripts/check-package.sh" "$deb"

if [ "$fuzz_seconds" -gt 0 ]; then
  section "Fuzz targets (clang, libFuzzer + ASan + UBSan), $fuzz_seconds s each"
  bash "$root/fuzz/run.sh" "$fuzz_seconds" 4
fi
section "All passed"
