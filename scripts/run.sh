#!/usr/bin/env bash
# Builds Crescent and its FITS converter, then starts Crescent in samples/, so the file list shows
# the sample images. It keeps whatever the test command set in build/, so switching costs no rebuild.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target crescent crescent-fits2dat
cd "$root/samples"
exec "$root/build/crescent"
