#!/usr/bin/env bash
# Installs the Debian packages Crescent needs, when any is missing.
#   install-deps.sh run      what building and starting the program needs (scripts/run.sh)
#   install-deps.sh package  that and what building the Debian package needs (scripts/package.sh)
#   install-deps.sh test     all of that and what the tests, benchmarks, fuzzing and package checks need
#                            (the default)
set -euo pipefail
need=${1:-test}

# crescent-fits2dat and the viewer read FITS through CFITSIO, sky coordinates through wcslib,
# gzipped tiles are checked through zlib;
# Print asks the CUPS scheduler itself, with a time limit; the start asks the X server through
# libxcb whether it answers
run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev fonts-liberation2 libcfitsio-dev wcslib-dev
  libcups2-dev zlib1g-dev libxcb1-dev)
# dpkg-shlibdeps works out the package's dependencies; cpack uses file to find the binaries
package_packages=(dpkg-dev file)
test_packages=(
  libbenchmark-dev
  # offscreen and real X server runs, screenshots, the PDF printer
  xvfb xauth xdotool imagemagick cups printer-driver-cups-pdf ghostscript poppler-utils
  # fuzzing
  clang libclang-rt-14-dev
  # checking the Debian package
  desktop-file-utils appstream shared-mime-info lintian
)
case $need in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [run|package|test]" >&2; exit 2 ;;
esac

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
