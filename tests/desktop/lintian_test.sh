#!/bin/bash
# The Debian package that `make package` built, checked by lintian as a
# distribution's packager checks one: no error and no warning. Lintian's
# informational tags and pedantic remarks are printed, and fail the test too:
# the package has none today, and a new one should be looked at.
#
#   lintian_test.sh OUTPUT_DIR VERSION
set -euo pipefail

OUTPUT=${1:?the folder holding the package}
VERSION=${2:?the version}

fail() {
    echo "FAIL [lintian]: $*" >&2
    exit 1
}
note() { echo "[lintian] $*"; }

command -v lintian > /dev/null || fail "lintian is missing (see debian-packages.txt)"
DEB=$OUTPUT/kiemurala_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$DEB" ] || fail "no $DEB: make package"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-lintian.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# Every tag lintian knows of, down to the pedantic ones. The package overrides one
# tag only, for the library's two data files whose names end in .txt, and says why
# (data/debian/lintian-overrides): those must be the only overrides, so nothing
# else can be waved through.
printf '%s\n' \
    'kiemurala: package-contains-documentation-outside-usr-share-doc [usr/share/games/kiemurala/tallennukset/kentat.txt]' \
    'kiemurala: package-contains-documentation-outside-usr-share-doc [usr/share/games/kiemurala/tallennukset/lyhimmat.txt]' \
    > "$WORK/allowed"
dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/share/lintian/overrides/kiemurala | grep -v -e '^#' -e '^$' > "$WORK/overrides" ||
    fail "the package overrides nothing"
cmp -s "$WORK/allowed" "$WORK/overrides" ||
    fail "the package overrides more than the library's two data files: $(cat "$WORK/overrides")"
# The tags come on standard output; standard error has lintian's own remarks (as root,
# "running with root privileges is not recommended!"), shown but no tag.
status=0
lintian --display-info --pedantic "$DEB" > "$WORK/tags" 2> "$WORK/stderr" || status=$?
cat "$WORK/stderr" >&2
cat "$WORK/tags"
[ "$status" = 0 ] || fail "lintian failed with $status"
[ ! -s "$WORK/tags" ] || fail "lintian has $(wc -l < "$WORK/tags") remarks on $(basename "$DEB") (above)"
note "$(basename "$DEB"): no error, warning, note or pedantic remark"
