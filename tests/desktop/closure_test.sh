#!/bin/bash
# What installing the Debian package that `make package` built brings along:
# every package of its Depends and of theirs, as apt resolves them on this
# Debian release, as if nothing were installed yet. None of them may be FFmpeg's
# or GStreamer's: three short sound cues need neither. Prints the number of
# packages and their installed size.
#
#   closure_test.sh OUTPUT_DIR VERSION
set -euo pipefail

OUTPUT=${1:?the folder holding the package}
VERSION=${2:?the version}

fail() {
    echo "FAIL [closure]: $*" >&2
    exit 1
}
note() { echo "[closure] $*"; }

for tool in apt-get apt-cache dpkg dpkg-deb awk; do
    command -v "$tool" > /dev/null || fail "$tool is missing"
done
DEB=$OUTPUT/kiemurala_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$DEB" ] || fail "no $DEB: make package"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-closure.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# apt's own resolver, simulating an install on a system where nothing is
# installed (an empty dpkg status), Depends and Pre-Depends only. The caches
# apt would write are kept in memory, so the machine's apt is left as it was.
# Prints "NAME VERSION" for each package it would install.
touch "$WORK/status"
resolve() {
    apt-get --simulate -q -o Dir::State::status="$WORK/status" -o Dir::Cache::pkgcache= \
        -o Dir::Cache::srcpkgcache= -o APT::Install-Recommends=false -o APT::Install-Suggests=false \
        install "$@" > "$WORK/simulation" 2>&1 || fail "apt cannot resolve $*: $(cat "$WORK/simulation")"
    awk '$1 == "Inst" { sub(/^\(/, "", $3); print $2, $3 }' "$WORK/simulation"
}

# FFmpeg's libraries, as it names them (Avahi's libavahi and libavif are not
# FFmpeg's), and GStreamer's libraries and plugins.
forbidden() {
    grep -E '^(lib(avcodec|avdevice|avfilter|avformat|avresample|avutil|postproc|swresample|swscale)[0-9]|ffmpeg |libgst|gstreamer1\.0-)' ||
        true
}

# The method sees them where they are: Qt Multimedia brings both.
resolve libqt6multimedia6 > "$WORK/multimedia"
forbidden < "$WORK/multimedia" > "$WORK/multimedia-forbidden"
grep -q '^libavcodec' "$WORK/multimedia-forbidden" && grep -q '^libgst' "$WORK/multimedia-forbidden" ||
    fail "the closure of libqt6multimedia6 should hold FFmpeg and GStreamer, but holds: $(cat "$WORK/multimedia-forbidden")"

note "Depends: $(dpkg-deb -f "$DEB" Depends)"
resolve "$DEB" | grep -v '^kiemurala ' > "$WORK/closure" || true
# The libraries the game links and the SQLite driver it loads are there, so the
# resolution really went through the package's Depends.
for wanted in libc6 libqt6widgets6 libqt6sql6-sqlite libpulse0; do
    grep -q "^$wanted " "$WORK/closure" || fail "the closure lacks $wanted: $(cut -d' ' -f1 "$WORK/closure" | tr '\n' ' ')"
done
forbidden < "$WORK/closure" > "$WORK/forbidden"
[ ! -s "$WORK/forbidden" ] || fail "the package brings FFmpeg or GStreamer: $(cut -d' ' -f1 "$WORK/forbidden" | tr '\n' ' ')"

# Installed-Size is in KiB.
# shellcheck disable=SC2046  # one NAME=VERSION word per package
kib=$(apt-cache show --no-all-versions $(awk '{ print $1 "=" $2 }' "$WORK/closure") |
    awk '/^Installed-Size:/ { sum += $2 } END { print sum + 0 }')
note "$(wc -l < "$WORK/closure") packages, $(awk -v k="$kib" 'BEGIN { printf "%.1f MiB", k / 1024 }') installed; no FFmpeg, no GStreamer"
