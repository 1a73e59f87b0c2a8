#!/usr/bin/env bash
# Installs the Debian packages Crescent needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libbenchmark-dev fonts-liberation2
  # crescent-fits2dat reads FITS through CFITSIO
  libcfitsio-dev
  # tests: offscreen and real X server runs, screenshots, the PDF printer, fuzzing
  xvfb xauth xdotool imagemagick cups printer-driver-cups-pdf poppler-utils clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
