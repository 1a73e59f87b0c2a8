#!/usr/bin/env bash
# Builds the Debian package build-package/crescent_<version>_amd64.deb (CMakePresets.json's
# "package": Release, here with Debian's hardening flags). Its path is all that goes to standard
# output; the build's progress goes to standard error. JOBS sets the build jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"  # cmake finds the presets in the current folder
bash "$root/scripts/install-deps.sh" package >&2
build="$root/build-package"
jobs=${JOBS:-$(nproc)}

# The flags a Debian package build uses: fortified, stack-protected, full RELRO and immediate binding.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package -j "$jobs" >&2
rm -f "$build"/crescent_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/crescent_*_amd64.deb
