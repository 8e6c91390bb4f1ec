#!/bin/bash
# Installs the build into a temporary prefix and checks what a desktop gets:
#
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION SCENARIO
#
# Scenarios:
#   layout      exactly the files of the installed layout, the program runnable
#   desktop     desktop-file-validate passes; the entry runs the program with a
#               file, names the field type and the installed icon
#   appstream   appstreamcli validate --no-net passes on the metadata and on the
#               whole tree; the release is this version; it launches the entry
#   mime        the field type's package builds into a MIME database that maps
#               *.kmu to it, with a Finnish and an English comment
#   man         the manual pages, compressed, format without a warning and name
#               the command line, the keys and the files
#   licence     the copyright file is Debian's machine-readable format and
#               names the GPL-3.0-or-later, as the metadata does
set -euo pipefail

BUILD=${1:?the build folder}
SOURCE=${2:?the source folder}
VERSION=${3:?the version}
SCENARIO=${4:?a scenario}
ID=fi.kiemurala.Kiemurala

fail() {
    echo "FAIL [$SCENARIO]: $*" >&2
    exit 1
}
note() { echo "[$SCENARIO] $*"; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" || fail "cmake --install failed"

require_tools() {
    local tool
    for tool in "$@"; do command -v "$tool" > /dev/null || fail "$tool is missing (see debian-packages.txt)"; done
}

expected_files() {
    echo "bin/kiemurala"
    echo "share/applications/$ID.desktop"
    echo "share/metainfo/$ID.metainfo.xml"
    echo "share/mime/packages/$ID.xml"
    echo "share/man/man6/kiemurala.6.gz"
    echo "share/man/fi/man6/kiemurala.6.gz"
    echo "share/doc/kiemurala/copyright"
    echo "share/doc/kiemurala/changelog.gz"
    echo "share/lintian/overrides/kiemurala"
    local size name
    for size in 16 22 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/$ID.png"; done
    echo "share/icons/hicolor/scalable/apps/$ID.svg"
    for name in Punainen10x10Pää.bmp Punainen10x10Pallo.bmp Punainen10x10Omppu.bmp Palikka10x10.bmp \
        Tiili10x10.bmp Ukko10x10.bmp Karkki10x10.bmp tulipallo10x10.bmp rajahdys10x10.bmp \
        Omena.wav Kuolema.wav Ampuminen.wav; do
        echo "share/kiemurala/$name"
    done
    (cd "$SOURCE/assets" && find tallennukset -maxdepth 1 -type f -name '*.kmu') | sed 's|^|share/kiemurala/|'
    echo "share/kiemurala/tallennukset/kentat.txt"
    echo "share/kiemurala/tallennukset/lyhimmat.txt"
    # The player's manual that F1 shows, and its pictures, laid out as in docs/.
    echo "share/help/C/kiemurala/manual/fi.md"
    echo "share/help/C/kiemurala/manual/en.md"
    (cd "$SOURCE/docs" && find . -maxdepth 1 -type f -name '*.png') | sed 's|^\./|share/help/C/kiemurala/|'
}

scenario_layout() {
    expected_files | LC_ALL=C sort > "$WORK/expected"
    (cd "$PREFIX" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort > "$WORK/installed"
    diff -u "$WORK/expected" "$WORK/installed" > "$WORK/difference" || fail "the installed files differ: $(cat "$WORK/difference")"
    grep -q 'tallennukset/.*\.kmu' "$WORK/installed" || fail "no sample field is installed"
    [ -x "$PREFIX/bin/kiemurala" ] || fail "the program is not executable"
    local file
    while read -r file; do
        [ "$file" = bin/kiemurala ] && continue
        [ ! -x "$PREFIX/$file" ] || fail "$file is executable"
    done < "$WORK/installed"
    # The samples, the library's index and its shortest wins are the committed ones, byte for byte.
    for file in "$SOURCE"/assets/tallennukset/*.kmu "$SOURCE"/assets/tallennukset/kentat.txt \
        "$SOURCE"/assets/tallennukset/lyhimmat.txt; do
        cmp -s "$file" "$PREFIX/share/kiemurala/tallennukset/$(basename "$file")" || fail "$(basename "$file") differs"
    done
    for file in "$SOURCE"/docs/manual/fi.md "$SOURCE"/docs/manual/en.md "$SOURCE"/docs/*.png; do
        cmp -s "$file" "$PREFIX/share/help/C/kiemurala/${file#"$SOURCE"/docs/}" || fail "${file#"$SOURCE"/} differs"
    done
    note "$(wc -l < "$WORK/installed") files in the installed layout"
}

# The value of a key in the desktop entry's main group.
desktop_value() {
    sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$1=//p}" "$PREFIX/share/applications/$ID.desktop"
}

scenario_desktop() {
    require_tools desktop-file-validate
    desktop-file-validate "$PREFIX/share/applications/$ID.desktop" > "$WORK/validate" 2>&1 ||
        fail "desktop-file-validate: $(cat "$WORK/validate")"
    [ ! -s "$WORK/validate" ] || fail "desktop-file-validate has remarks: $(cat "$WORK/validate")"
    [ "$(desktop_value Exec)" = "kiemurala %f" ] || fail "Exec is \"$(desktop_value Exec)\""
    [ "$(desktop_value Icon)" = "$ID" ] || fail "Icon is \"$(desktop_value Icon)\""
    [ "$(desktop_value MimeType)" = "application/x-kiemurala-field;" ] || fail "MimeType is \"$(desktop_value MimeType)\""
    [ "$(desktop_value Categories)" = "Game;ArcadeGame;" ] || fail "Categories is \"$(desktop_value Categories)\""
    [ "$(desktop_value Name)" = Kiemurala ] || fail "Name is \"$(desktop_value Name)\""
    [ -n "$(desktop_value 'Comment\[fi\]')" ] || fail "no Finnish comment"
    [ -n "$(desktop_value 'Comment\[en\]')" ] || fail "no English comment"
    [ -n "$(desktop_value Keywords)" ] || fail "no keywords"
    [ -f "$PREFIX/share/icons/hicolor/scalable/apps/$(desktop_value Icon).svg" ] || fail "the entry's icon is not installed"
    note "the desktop entry is valid"
}

scenario_appstream() {
    require_tools appstreamcli
    local metainfo=$PREFIX/share/metainfo/$ID.metainfo.xml
    appstreamcli validate --no-net "$metainfo" > "$WORK/validate" 2>&1 || fail "appstreamcli validate: $(cat "$WORK/validate")"
    appstreamcli validate-tree --no-net "$PREFIX" > "$WORK/validate-tree" 2>&1 ||
        fail "appstreamcli validate-tree: $(cat "$WORK/validate-tree")"
    grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "no release $VERSION in the metadata"
    grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" || fail "it does not launch $ID.desktop"
    [ "$(grep -c '<screenshot[ >]' "$metainfo")" -ge 2 ] || fail "fewer than two screenshots"
    grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no content rating"
    grep -q '<control>keyboard</control>' "$metainfo" && grep -q '<control>pointing</control>' "$metainfo" ||
        fail "the controls are not named"
    note "the metadata is valid"
}

scenario_mime() {
    require_tools update-mime-database
    mkdir -p "$WORK/mime/packages"
    cp /usr/share/mime/packages/freedesktop.org.xml "$PREFIX/share/mime/packages/$ID.xml" "$WORK/mime/packages/"
    XDG_DATA_DIRS="$WORK:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$WORK/mime" > "$WORK/update" 2>&1 || fail "update-mime-database: $(cat "$WORK/update")"
    [ ! -s "$WORK/update" ] || fail "update-mime-database has remarks: $(cat "$WORK/update")"
    grep -q '^50:application/x-kiemurala-field:\*\.kmu$' "$WORK/mime/globs2" || fail "*.kmu is not the field type: $(grep kmu "$WORK/mime/globs2")"
    local type=$WORK/mime/application/x-kiemurala-field.xml
    [ -f "$type" ] || fail "no type file was made"
    grep -q '<comment xml:lang="fi">Kiemuralan kenttä</comment>' "$type" || fail "no Finnish comment"
    grep -q '<comment>Kiemurala field</comment>' "$type" || fail "no English comment"
    note "*.kmu is a Kiemurala field"
}

# One manual page: compressed as man reads it (gzip -9, no name or time stamp),
# it formats without a warning, has its sections, and says the command line
# (with --check) and where fields are kept.
check_man_page() {
    local page=$1 sections=$2 field=$3
    [ "$(od -An -tx1 -j3 -N6 "$page" | tr -d ' ')" = 000000000002 ] ||
        fail "$page is not compressed with gzip -9n"
    zcat "$page" > "$WORK/source"
    LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$WORK/source" > "$WORK/groff" 2>&1 || fail "groff: $(cat "$WORK/groff")"
    [ ! -s "$WORK/groff" ] || fail "groff warns on $page: $(cat "$WORK/groff")"
    LC_ALL=C.UTF-8 groff -k -man -Tutf8 "$WORK/source" 2> /dev/null | sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' > "$WORK/page"
    local heading
    while IFS= read -r heading; do
        grep -q "^$heading\$" "$WORK/page" || fail "no $heading section in $page"
    done <<< "$sections"
    grep -q -- '--version' "$WORK/page" && grep -q -- '--check' "$WORK/page" && grep -q "$field" "$WORK/page" ||
        fail "the command line is not described in $page"
    grep -q 'kiemurala/tallennukset' "$WORK/page" || fail "where fields are kept is not said in $page"
    grep -q "^KIEMURALA(6)" "$WORK/page" || fail "$page is not a page of section 6"
}

scenario_man() {
    require_tools groff zcat
    check_man_page "$PREFIX/share/man/man6/kiemurala.6.gz" \
        "$(printf '%s\n' NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS")" 'FIELD.kmu'
    check_man_page "$PREFIX/share/man/fi/man6/kiemurala.6.gz" \
        "$(printf '%s\n' NIMI KÄYTTÖ KUVAUS VALITSIMET NÄPPÄIMET TIEDOSTOT YMPÄRISTÖ PALUUARVO)" 'KENTTÄ.kmu'
    note "the manual pages format cleanly"
}

# The licence: GPL-3.0-or-later in the copyright file, in Debian's
# machine-readable format, every licence it names spelled out, and the same
# licence in the metadata; the changelog's newest entry is this version.
scenario_licence() {
    require_tools zcat dpkg-parsechangelog
    local copyright=$PREFIX/share/doc/kiemurala/copyright
    head -n 1 "$copyright" | grep -q -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    grep -A 2 -x 'Files: \*' "$copyright" | grep -q -x 'License: GPL-3+' ||
        fail "the copyright file does not put every file under GPL-3+"
    # Every licence named has a paragraph of its own with its text.
    sed -n 's/^License: //p' "$copyright" | sort -u > "$WORK/named"
    awk 'BEGIN { RS = ""; FS = "\n" } $1 ~ /^License: / && NF > 1 { print substr($1, 10) }' "$copyright" |
        sort -u > "$WORK/spelled-out"
    cmp -s "$WORK/named" "$WORK/spelled-out" ||
        fail "licences named without their text: $(comm -23 "$WORK/named" "$WORK/spelled-out" | tr '\n' ' ')"
    grep -q '"/usr/share/common-licenses/GPL-3"' "$copyright" || fail "the copyright file does not point at the GPL's text"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$PREFIX/share/metainfo/$ID.metainfo.xml" ||
        fail "the metadata does not name GPL-3.0-or-later"
    zcat "$PREFIX/share/doc/kiemurala/changelog.gz" > "$WORK/changelog"
    local newest
    newest=$(dpkg-parsechangelog -l "$WORK/changelog" -S Version)
    [ "$newest" = "$VERSION" ] || fail "the changelog's newest entry is $newest, not $VERSION"
    note "GPL-3.0-or-later, for Debian and for AppStream; the changelog is at $VERSION"
}

case "$SCENARIO" in
    layout) scenario_layout ;;
    desktop) scenario_desktop ;;
    appstream) scenario_appstream ;;
    mime) scenario_mime ;;
    man) scenario_man ;;
    licence) scenario_licence ;;
    *) fail "unknown scenario" ;;
esac
