#!/bin/bash
# The Debian package that `make package` built: its files, its control data,
# and an install and a purge with dpkg in a private root and database, so that
# the machine itself is left as it was; and what it packs: the normal build's
# program, built with Debian's flags, and nothing compiled for the package.
#
#   package_test.sh BUILD_DIR PACKAGE_BUILD_DIR VERSION
set -euo pipefail

OUTPUT=${1:?the folder holding the package}
PACKAGE_BUILD=${2:?the build folder of the package}
VERSION=${3:?the version}
ID=fi.kiemurala.Kiemurala
DATA=/usr/share/games/kiemurala

fail() {
    echo "FAIL [package]: $*" >&2
    exit 1
}
note() { echo "[package] $*"; }

for tool in dpkg dpkg-deb dpkg-query strace strip timeout zcat; do
    command -v "$tool" > /dev/null || fail "$tool is missing (see debian-packages.txt)"
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

ARCH=$(dpkg --print-architecture)
DEB=$OUTPUT/kiemurala_${VERSION}_$ARCH.deb
[ -f "$DEB" ] || fail "no $DEB: make package"

# --- What is packed: the normal build's program, with Debian's flags ---------------------
cache() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
[ "$(cache "$OUTPUT" CMAKE_BUILD_TYPE)" = None ] || fail "the normal build is not CMAKE_BUILD_TYPE=None"
for flag in -O2 -g -fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2; do
    grep -q -w -e "$flag" <<< "$(cache "$OUTPUT" CMAKE_CXX_FLAGS)" || fail "the normal build is compiled without $flag"
done
for flag in -Wl,-z,relro -Wl,-z,now; do
    grep -q -F -e "$flag" <<< "$(cache "$OUTPUT" CMAKE_EXE_LINKER_FLAGS)" || fail "the normal build is linked without $flag"
done
[ "$(cache "$PACKAGE_BUILD" KIEMURALA_PROGRAM)" = "$OUTPUT/app/kiemurala" ] ||
    fail "the package packs \"$(cache "$PACKAGE_BUILD" KIEMURALA_PROGRAM)\", not the normal build's program"
[ "$(cache "$PACKAGE_BUILD" BUILD_TESTING)" = OFF ] || fail "the package's tree is not BUILD_TESTING=OFF"
[ ! -e "$PACKAGE_BUILD/CTestTestfile.cmake" ] || fail "the package's tree has tests"
compiled=$(find "$PACKAGE_BUILD" -name '*.o' | head -n 3)
[ -z "$compiled" ] || fail "the package's tree compiled something: $compiled"
# The packed program is the normal build's, stripped as Debian strips a program.
strip --remove-section=.comment --remove-section=.note -o "$WORK/stripped" "$OUTPUT/app/kiemurala"
dpkg-deb --fsys-tarfile "$OUTPUT/kiemurala_${VERSION}_$(dpkg --print-architecture).deb" |
    tar -xOf - ./usr/games/kiemurala > "$WORK/packed" || fail "no program in the package"
cmp -s "$WORK/stripped" "$WORK/packed" || fail "the packed program is not the normal build's, stripped"
note "the package packs the normal build's program, built with Debian's flags"

# --- The files: the installed layout under /usr, and nothing else --------------------
dpkg-deb -c "$DEB" > "$WORK/listing" || fail "dpkg-deb -c failed"
awk '$1 !~ /^d/ { sub(/^\.\//, "/", $6); print $6 }' "$WORK/listing" | LC_ALL=C sort > "$WORK/files"
{
    echo /usr/games/kiemurala
    echo "/usr/share/applications/$ID.desktop"
    echo "/usr/share/metainfo/$ID.metainfo.xml"
    echo "/usr/share/mime/packages/$ID.xml"
    echo /usr/share/man/man6/kiemurala.6.gz
    echo /usr/share/man/fi/man6/kiemurala.6.gz
    echo /usr/share/doc/kiemurala/copyright
    echo /usr/share/doc/kiemurala/changelog.gz
    echo /usr/share/lintian/overrides/kiemurala
    for size in 16 22 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${size}x${size}/apps/$ID.png"; done
    echo "/usr/share/icons/hicolor/scalable/apps/$ID.svg"
    for name in Punainen10x10Pää.bmp Punainen10x10Pallo.bmp Punainen10x10Omppu.bmp Palikka10x10.bmp \
        Tiili10x10.bmp Ukko10x10.bmp Karkki10x10.bmp tulipallo10x10.bmp rajahdys10x10.bmp \
        Omena.wav Kuolema.wav Ampuminen.wav; do
        echo "$DATA/$name"
    done
    # The player's manual that F1 shows, and its pictures.
    HELP=/usr/share/help/C/kiemurala
    for name in manual/fi.md manual/en.md play.png editor.png kentat.png valitsin.png pause.png \
        kentan-tarkistus.png uusi-kentta.png; do
        echo "$HELP/$name"
    done
} | LC_ALL=C sort > "$WORK/wanted"
# Everything wanted is there; besides, only sample fields.
comm -23 "$WORK/wanted" "$WORK/files" > "$WORK/missing"
[ ! -s "$WORK/missing" ] || fail "missing from the package: $(cat "$WORK/missing")"
comm -13 "$WORK/wanted" "$WORK/files" > "$WORK/extra"
grep -v -x -e "$DATA/tallennukset/[^/]*\\.kmu" -e "$DATA/tallennukset/kentat\\.txt" -e "$DATA/tallennukset/lyhimmat\\.txt" \
    "$WORK/extra" > "$WORK/unexpected" || true
[ ! -s "$WORK/unexpected" ] || fail "unexpected files in the package: $(cat "$WORK/unexpected")"
[ -s "$WORK/extra" ] || fail "no sample field in the package"
grep -q '^-rwxr-xr-x root/root .* \./usr/games/kiemurala$' "$WORK/listing" || fail "the program is not an executable owned by root"
! grep -v '^d' "$WORK/listing" | grep -v '\./usr/games/kiemurala$' | grep -q '^-..x' || fail "a data file is executable"
# The changelog's newest entry is this version.
dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/share/doc/kiemurala/changelog.gz | zcat | head -n 1 > "$WORK/changelog"
grep -q "^kiemurala ($VERSION) " "$WORK/changelog" || fail "the changelog begins: $(cat "$WORK/changelog")"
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
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libpulse0; do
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
# The unpacked program runs, and starts with what it reads from its own share/games/kiemurala.
"$ROOT/usr/games/kiemurala" --version > "$WORK/version" || fail "the installed program does not run"
[ "$(cat "$WORK/version")" = "Kiemurala $VERSION" ] || fail "the installed program says \"$(cat "$WORK/version")\""
# Offscreen, with a home of its own and no sound server; it runs until stopped.
mkdir -m 700 "$WORK/home" "$WORK/runtime"
status=0
env -u KIEMURALA_ASSETS HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen \
    PULSE_SERVER="unix:$WORK/no-sound" strace -f -qq -e trace=%file -o "$WORK/start.trace" \
    timeout 10 "$ROOT/usr/games/kiemurala" > "$WORK/start.log" 2>&1 || status=$?
[ "$status" = 124 ] || fail "the installed game ended by itself with $status: $(tail -n 5 "$WORK/start.log")"
for name in Omena.wav Kuolema.wav Ampuminen.wav; do
    grep -q -F "\"$ROOT$DATA/$name\"" "$WORK/start.trace" || fail "the installed game did not read $DATA/$name"
done
note "the installed game starts with its files from $DATA"
private_dpkg --purge kiemurala > "$WORK/purge.log" 2>&1 || fail "dpkg --purge: $(cat "$WORK/purge.log")"
[ -z "$(find "$ROOT" -mindepth 1 | head -n 5)" ] || fail "purging left: $(find "$ROOT" -mindepth 1 | head -n 5)"
dpkg-query --admindir="$ADMIN" -W kiemurala > /dev/null 2>&1 &&
    [ "$(dpkg-query --admindir="$ADMIN" -W -f '${Status}' kiemurala)" != "not-installed" ] &&
    fail "the package is still known after purging"
note "installs and purges cleanly"
