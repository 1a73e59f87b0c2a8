#!/usr/bin/env bash
# Builds Crescent and its FITS converter (CMakePresets.json's "release", in build-release/), then
# starts Crescent in samples/, so the file list shows the sample images. It installs only what
# building and running need; the test command shares the folder, so switching costs little.
# JOBS sets the build jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"  # cmake finds the presets in the current folder
bash "$root/scripts/install-deps.sh" run
jobs=${JOBS:-$(nproc)}
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target crescent crescent-fits2dat
cd "$root/samples"
exec "$root/build-release/crescent"
