#!/usr/bin/env bash
# Builds Crescent and starts it in samples/, so the file list shows the sample images.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCRESCENT_WERROR=OFF >/dev/null
cmake --build "$root/build" --target crescent
cd "$root/samples"
exec "$root/build/crescent"
