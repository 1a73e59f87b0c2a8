#!/usr/bin/env bash
# Checks a Crescent Debian package without installing it:
#   check-package.sh [DEB]                  (default: the one scripts/package.sh built)
#   check-package.sh --from-build BUILDDIR  packs that build tree first (the CTest test check_package)
# It unpacks the package into a scratch folder, checks what it holds, validates the desktop entry, the
# AppStream metadata and the gzip'd FITS type, checks that the icons are the 32 x 32 drawing, each drawn
# at its size, starts the unpacked program on the offscreen platform (it must stay up and end on SIGTERM)
# and runs lintian, which must find no errors; its warnings are printed.
# Exits 0 when all holds, 1 when something does not, 77 when a tool it needs is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app_id=org.crescentviewer.Crescent
stay_up_seconds=3

fail() { echo "check-package.sh: $*" >&2; exit 1; }
for tool in dpkg-deb desktop-file-validate appstreamcli update-mime-database lintian convert compare identify; do
  command -v "$tool" >/dev/null || { echo "check-package.sh: $tool is missing (scripts/install-deps.sh test)" >&2; exit 77; }
done

scratch=$(mktemp -d)
program=
cleanup() {
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then kill -KILL "$program"; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ "${1:-}" = --from-build ]; then
  [ -f "${2:-}/CPackConfig.cmake" ] || fail "not a configured build folder: ${2:-}"
  command -v dpkg-shlibdeps >/dev/null || { echo "check-package.sh: dpkg-shlibdeps is missing" >&2; exit 77; }
  cpack -G DEB --config "$2/CPackConfig.cmake" -B "$scratch/package" >/dev/null
  debs=("$scratch"/package/crescent_*_amd64.deb)
elif [ -n "${1:-}" ]; then
  debs=("$1")
else
  debs=("$root"/build-package/crescent_*_amd64.deb)
fi
deb=${debs[0]}
[ -f "$deb" ] || fail "no package at $deb (build it with scripts/package.sh)"
echo "Checking $deb"
unpacked=$scratch/root
dpkg-deb -x "$deb" "$unpacked"

version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "crescent_${version}_amd64.deb" ] || fail "package file name does not carry version $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libcups2; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done

share=$unpacked/usr/share
expected=(
  usr/bin/crescent
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/mime/packages/$app_id.xml"
  usr/share/man/man1/crescent.1.gz
  usr/share/doc/crescent/copyright
  usr/share/doc/crescent/changelog.gz
)
icon_sizes=(16 32 48 64 128 256)
for size in "${icon_sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
if [ -e "$unpacked/usr/bin/crescent-fits2dat" ]; then expected+=(usr/share/man/man1/crescent-fits2dat.1.gz); fi
for file in "${expected[@]}"; do
  [ -f "$unpacked/$file" ] || fail "the package lacks /$file"
done
grep -qF "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" \
  || fail "the AppStream release is not version $version"
zcat "$share/doc/crescent/changelog.gz" | head -n 1 | grep -qF "crescent ($version)" \
  || fail "the changelog's newest entry is not version $version"

desktop-file-validate "$share/applications/$app_id.desktop"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"

# Every type the desktop entry offers is known once the package's own type joins the system's, and a
# gzip'd FITS name is that type, not any gzip file.
mime=$scratch/mime
mkdir -p "$mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/$app_id.xml" "$mime/packages/"
# (the scratch folder named as a data folder, or it warns that nothing would find the database)
XDG_DATA_DIRS=$scratch update-mime-database "$mime"
for type in $(sed -n 's/^MimeType=//p' "$share/applications/$app_id.desktop" | tr ';' ' '); do
  grep -qx "$type" "$mime/types" || grep -q "^$type " "$mime/aliases" || fail "the desktop entry offers an unknown type $type"
done
grep -q ':application/x-compressed-fits:\*\.fits\.gz$' "$mime/globs2" || fail "*.fits.gz is not a gzip'd FITS name"

# The 32 x 32 icon is the 16-colour drawing; every other size is the same picture drawn at that size:
# shrunk to at most 32 px it matches the drawing shrunk alike, and from 64 px up it is not the drawing
# blown up pixel by pixel. Both are laid on one background first, so transparent pixels compare alike.
icons=$share/icons/hicolor
drawing=$icons/32x32/apps/$app_id.png
[ "$(identify -format '%k' "$drawing")" -le 16 ] || fail "the 32 px icon has more than 16 colours"
on_background() { convert "$1" -background '#4080c0' -flatten -filter box -resize "$2x$2" "$3"; }
for size in "${icon_sizes[@]}"; do
  icon=$icons/${size}x${size}/apps/$app_id.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not $size x $size"
  compared=$(( size < 32 ? size : 32 ))
  on_background "$icon" "$compared" "$scratch/icon.png"
  on_background "$drawing" "$compared" "$scratch/drawing.png"
  error=$(compare -metric RMSE "$scratch/icon.png" "$scratch/drawing.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/' || true)
  awk -v e="$error" 'BEGIN { exit !(e < 0.12) }' || fail "the $size px icon is not the drawing (error $error)"
  if [ "$size" -ge 64 ]; then
    blown_up=$(convert "$drawing" -sample "${size}x${size}" png:- | compare -metric AE - "$icon" null: 2>&1 || true)
    [ "$blown_up" != 0 ] || fail "the $size px icon is the 32 px drawing blown up, not drawn at its size"
  fi
done

# The unpacked program starts (its start-up writes zlevel.ccd in the current folder), stays up, and ends
# on SIGTERM.
run_dir=$scratch/run
mkdir -p "$run_dir"
(cd "$run_dir" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch exec "$unpacked/usr/bin/crescent") \
  >"$scratch/crescent.log" 2>&1 &
program=$!
for _ in $(seq $((stay_up_seconds * 10))); do
  kill -0 "$program" 2>/dev/null || { cat "$scratch/crescent.log" >&2; fail "crescent ended by itself"; }
  sleep 0.1
done
cmp -s "$run_dir/zlevel.ccd" <(printf ' 1 \r\n') || fail "crescent did not write zlevel.ccd at start-up"
kill -TERM "$program"
status=0
timeout 5 tail --pid="$program" -f /dev/null || fail "crescent did not end on SIGTERM"
wait "$program" || status=$?
program=
[ "$status" -eq 143 ] || [ "$status" -eq 0 ] || fail "crescent ended with status $status on SIGTERM"

# lintian exits non-zero on errors; its warnings and notes are shown, not fatal.
lintian_status=0
report=$(lintian --tag-display-limit 0 --display-info --fail-on error "$deb" 2>&1) || lintian_status=$?
printf '%s\n' "$report" | grep -v 'running with root privileges' || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"
echo "Package checks passed: $(basename "$deb")"
