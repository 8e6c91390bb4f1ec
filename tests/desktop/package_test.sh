#!/bin/bash
# Builds the Debian package with CPack, lists it, reads its control data, and
# installs and purges it with dpkg in a private root and database, so that the
# machine itself is left as it was.
#
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail

BUILD=${1:?the build folder}
VERSION=${2:?the version}
ID=fi.kiemurala.Kiemurala

fail() {
    echo "FAIL [package]: $*" >&2
    exit 1
}
note() { echo "[package] $*"; }

for tool in cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps; do
    command -v "$tool" > /dev/null || fail "$tool is missing (see debian-packages.txt)"
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" > "$WORK/cpack.log" 2>&1 || fail "cpack: $(cat "$WORK/cpack.log")"
ARCH=$(dpkg --print-architecture)
DEB=$WORK/out/kiemurala_${VERSION}_$ARCH.deb
[ -f "$DEB" ] || fail "no $(basename "$DEB"); made: $(ls "$WORK/out")"

# --- The files: the installed layout under /usr, and nothing else --------------------
dpkg-deb -c "$DEB" > "$WORK/listing" || fail "dpkg-deb -c failed"
awk '$1 !~ /^d/ { sub(/^\.\//, "/", $6); print $6 }' "$WORK/listing" | LC_ALL=C sort > "$WORK/files"
{
    echo /usr/bin/kiemurala
    echo "/usr/share/applications/$ID.desktop"
    echo "/usr/share/metainfo/$ID.metainfo.xml"
    echo "/usr/share/mime/packages/$ID.xml"
    echo /usr/share/man/man6/kiemurala.6
    echo /usr/share/man/fi/man6/kiemurala.6
    for size in 16 22 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${size}x${size}/apps/$ID.png"; done
    echo "/usr/share/icons/hicolor/scalable/apps/$ID.svg"
    for name in Punainen10x10Pää.bmp Punainen10x10Pallo.bmp Punainen10x10Omppu.bmp Palikka10x10.bmp \
        Tiili10x10.bmp Ukko10x10.bmp Karkki10x10.bmp tulipallo10x10.bmp rajahdys10x10.bmp \
        Omena.wav Kuolema.wav Ampuminen.wav; do
        echo "/usr/share/kiemurala/$name"
    done
} | LC_ALL=C sort > "$WORK/wanted"
# Everything wanted is there; besides, only sample fields.
comm -23 "$WORK/wanted" "$WORK/files" > "$WORK/missing"
[ ! -s "$WORK/missing" ] || fail "missing from the package: $(cat "$WORK/missing")"
comm -13 "$WORK/wanted" "$WORK/files" > "$WORK/extra"
grep -v -x -e '/usr/share/kiemurala/tallennukset/[^/]*\.kmu' -e '/usr/share/kiemurala/tallennukset/kentat\.txt' "$WORK/extra" > "$WORK/unexpected" || true
[ ! -s "$WORK/unexpected" ] || fail "unexpected files in the package: $(cat "$WORK/unexpected")"
[ -s "$WORK/extra" ] || fail "no sample field in the package"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/kiemurala$' "$WORK/listing" || fail "the program is not an executable owned by root"
! grep -v '^d' "$WORK/listing" | grep -v '\./usr/bin/kiemurala$' | grep -q '^-..x' || fail "a data file is executable"
note "$(wc -l < "$WORK/files") files, all where they belong"

# --- The control data -------------------------------------------------------------------
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = kiemurala ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$VERSION" ] || fail "Version is \"$(field Version)\""
[ "$(field Architecture)" = "$ARCH" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = games ] || fail "Section is \"$(field Section)\""
[[ "$(field Maintainer)" =~ ^.+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer is \"$(field Maintainer)\""
[ -n "$(field Description)" ] || fail "no description"
DEPENDS=$(field Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libqt6sql6 libqt6sql6-sqlite; do
    grep -q -E "(^|, )$library( |,|$)" <<< "$DEPENDS" || fail "Depends does not name $library: $DEPENDS"
done
# Every dependency is one that this machine, where the game runs, fulfils.
while read -r clause; do
    name=${clause%% *}
    installed=$(dpkg-query -W -f '${Version}' "$name" 2> /dev/null) || fail "$name is not installed here"
    if [[ "$clause" =~ \((\>=|\<=|\>\>|\<\<|=)\ ([^\)]+)\) ]]; then
        dpkg --compare-versions "$installed" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
            fail "$name $installed does not fulfil $clause"
    fi
done < <(tr ',' '\n' <<< "$DEPENDS" | sed 's/^ *//; s/ *$//' | grep -v '^$')
note "Depends: $DEPENDS"

# --- Install and purge, in a private root with a private database -----------------------
ROOT=$WORK/root
ADMIN=$WORK/admin
mkdir -p "$ROOT" "$ADMIN/updates" "$ADMIN/info"
touch "$ADMIN/status" "$ADMIN/available"
private_dpkg() {
    dpkg --admindir="$ADMIN" --instdir="$ROOT" --log=/dev/null --force-not-root --force-depends --no-triggers "$@"
}
private_dpkg -i "$DEB" > "$WORK/install.log" 2>&1 || fail "dpkg -i: $(cat "$WORK/install.log")"
[ "$(dpkg-query --admindir="$ADMIN" -W -f '${Status}' kiemurala)" = "install ok installed" ] ||
    fail "not installed: $(dpkg-query --admindir="$ADMIN" -W -f '${Status}' kiemurala)"
(cd "$ROOT" && find . -type f) | sed 's|^\.||' | LC_ALL=C sort > "$WORK/unpacked"
cmp -s "$WORK/files" "$WORK/unpacked" || fail "the unpacked files are not the listed ones"
# The unpacked program runs.
"$ROOT/usr/bin/kiemurala" --version > "$WORK/version" || fail "the installed program does not run"
[ "$(cat "$WORK/version")" = "Kiemurala $VERSION" ] || fail "the installed program says \"$(cat "$WORK/version")\""
private_dpkg --purge kiemurala > "$WORK/purge.log" 2>&1 || fail "dpkg --purge: $(cat "$WORK/purge.log")"
[ -z "$(find "$ROOT" -mindepth 1 | head -n 5)" ] || fail "purging left: $(find "$ROOT" -mindepth 1 | head -n 5)"
dpkg-query --admindir="$ADMIN" -W kiemurala > /dev/null 2>&1 &&
    [ "$(dpkg-query --admindir="$ADMIN" -W -f '${Status}' kiemurala)" != "not-installed" ] &&
    fail "the package is still known after purging"
note "installs and purges cleanly"
