#!/bin/bash
# The command line's answers that need no window: help, the version, and the
# mistakes. The program runs with no display at all, so had it tried to open a
# window it would have failed with another exit code.
#
#   command_line_test.sh GAME VERSION
set -euo pipefail

GAME=${1:?the game program}
VERSION=${2:?the version}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-cli.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL [$1]: $2" >&2
    failures=$((failures + 1))
}

# case name | expected exit code | text wanted on stdout | text wanted on stderr | arguments...
# An empty wanted text means that stream must stay empty.
check() {
    local name=$1 code=$2 out=$3 err=$4
    shift 4
    local actual=0
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK" \
        "$GAME" "$@" > "$WORK/out" 2> "$WORK/err" || actual=$?
    [ "$actual" -eq "$code" ] || fail "$name" "exit code $actual, expected $code; stderr: $(cat "$WORK/err")"
    if [ -n "$out" ]; then
        grep -q -F -- "$out" "$WORK/out" || fail "$name" "stdout lacks \"$out\": $(cat "$WORK/out")"
    else
        [ ! -s "$WORK/out" ] || fail "$name" "stdout is not empty: $(cat "$WORK/out")"
    fi
    if [ -n "$err" ]; then
        grep -q -F -- "$err" "$WORK/err" || fail "$name" "stderr lacks \"$err\": $(cat "$WORK/err")"
    else
        [ ! -s "$WORK/err" ] || fail "$name" "stderr is not empty: $(cat "$WORK/err")"
    fi
    echo "[$name] exit $actual"
}

check "--help" 0 "Usage: kiemurala [options] [KENTTÄ.kmu]" "" --help
check "-h" 0 "-v, --version" "" -h
check "--help names the field" 0 "Kenttä, joka ladataan alkuun." "" --help
check "--help lists the field check" 0 "--check KENTTÄ.kmu..." "" --help
check "--check without files" 2 "" "--check tarvitsee ainakin yhden kenttätiedoston" --check
check "--help lists the solver" 0 "--solve KENTTÄ.kmu..." "" --help
check "--help lists its time limit" 0 "--time-limit <SEK>" "" --help
check "--solve without files" 2 "" "--solve tarvitsee ainakin yhden kenttätiedoston" --solve
check "--help beside a file" 0 "--help" "" kentta.kmu --help
check "--version" 0 "Kiemurala $VERSION" "" --version
check "-v" 0 "Kiemurala $VERSION" "" -v
check "Qt's own options pass" 0 "Kiemurala $VERSION" "" -platform offscreen -reverse --version
check "unknown long option" 2 "" "kiemurala: tuntematon valitsin --pelaa" --pelaa
check "unknown short option" 2 "" "kiemurala: tuntematon valitsin -x" -x
check "unknown option beside a file" 2 "" "tuntematon valitsin --nopeus" kentta.kmu --nopeus=5
check "the way to help" 2 "" "Ohjeet: kiemurala --help" --pelaa
check "two files" 2 "" "kiemurala: anna enintään yksi kenttätiedosto (annettiin 2)" yksi.kmu kaksi.kmu
check "three files" 2 "" "(annettiin 3)" yksi.kmu kaksi.kmu kolme.kmu
check "--help lists the zoom" 0 "--zoom <N>" "" --help
check "--help lists the codes" 0 "--code KENTTÄ.kmu..." "" --help
check "--help says a code opens" 0 "kiemurala KOODI avaa sen kentän" "" --help
check "--code without files" 2 "" "kiemurala --code: anna vähintään yksi kenttätiedosto." --code
check "--help lists watching" 0 "--watch <TOISTO>" "" --help
check "--help lists saving a replay" 0 "--replay <TOISTO>" "" --help
check "--replay without --solve" 2 "" "--replay käy vain --solve-valitsimen kanssa" --replay x.kmr yksi.kmu
check "--watch of a missing file" 2 "" "kiemurala: puuttuu.kmr: Cannot open file puuttuu.kmr" --watch puuttuu.kmr
check "--code beside --check" 2 "" "--code ei käy yhdessä" --code --check x.kmu
check "a code and a file" 2 "" "(annettiin 2)" KMU1-eNrt yksi.kmu
for zoom in 0 5 -1 +2 1.5 2x kaksi "" " 2" 99999999999; do
    check "--zoom \"$zoom\"" 2 "" "kiemurala: --zoom tarvitsee kokonaisluvun 1–4 (annettiin \"$zoom\")" --zoom "$zoom"
done
check "--zoom=7" 2 "" "(annettiin \"7\")" --zoom=7
check "--zoom without N" 2 "" "Ohjeet: kiemurala --help" --zoom
check "a bad zoom beside a file" 2 "" "--zoom tarvitsee kokonaisluvun" kentta.kmu --zoom 9

# With no display, a run that would open the window fails some other way than these.
# (The inner shell keeps the abort's report and any core file out of the way.)
opens_window() {
    local name=$1 actual
    shift
    actual=$(sh -c 'ulimit -c 0; dir=$1; shift; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$dir" "$@" > /dev/null 2>&1; echo $?' sh "$WORK" "$GAME" "$@")
    case "$actual" in
        0 | 2) fail "$name" "without a display the window could not have opened, yet the exit code is $actual" ;;
        *) echo "[$name] goes on to open the window: exit $actual without a display" ;;
    esac
}
opens_window "one file" yksi.kmu
for zoom in 1 2 3 4 02; do opens_window "--zoom $zoom" --zoom "$zoom"; done
opens_window "--zoom=2 and a file" --zoom=2 yksi.kmu
# A code, even one that cannot be read, is the window's to load and report.
opens_window "a code" KMU1-eNrtmEsKgDAMRPeB3EUneP
opens_window "a code of a later version" KMU2-eNrt

[ "$failures" -eq 0 ] || exit 1
