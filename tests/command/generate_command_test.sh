#!/bin/bash
# kiemurala --generate SEED [--grade GRADE] OUT.kmu: the field written, its line and
# route, the same bytes for the same seed, and exit codes, with no display.
# Usage: generate_command_test.sh KIEMURALA_BINARY
set -u
bin=$(realpath "$1")
# shellcheck source=tests/command/lib.sh
source "$(dirname "$0")/lib.sh"

# A field of a seed and grade: written whole, named on the first line, then the solver's route.
run --generate 42 --grade vaikea "$work/a.kmu"
expect_code 0 "seed 42, vaikea"
[ "$(head -n 1 "$work/out")" = "# $work/a.kmu: siemen 42, vaikea, voittopituus $(sed -n 2641p "$work/a.kmu" | tr -d '\r'), $(sed -n 2642p "$work/a.kmu" | tr -d '\r') ms" ] ||
    fail "seed 42: first line is \"$(head -n 1 "$work/out")\""
grep -qE '^# Kentän voi voittaa [0-9]+ tikissä\.$' "$work/out" || fail "seed 42: no verdict line"
grep -v '^#' "$work/out" >"$work/a.kmr"
[ -s "$work/a.kmr" ] || fail "seed 42: no route"
[ ! -s "$work/err" ] || fail "seed 42: something on stderr: $(cat "$work/err")"
[ "$(wc -l <"$work/a.kmu")" -eq 2642 ] || fail "seed 42: $(wc -l <"$work/a.kmu") lines, not 2642"
[ "$(grep -c $'\r$' "$work/a.kmu")" -eq 2642 ] || fail "seed 42: not every line ends in CR LF"
grep -qx $'4\r' "$work/a.kmu" || fail "seed 42, vaikea: no brick"
grep -qx $'7\r' "$work/a.kmu" || fail "seed 42, vaikea: no man"

# The solver finds the field winnable, and the check agrees.
run --solve "$work/a.kmu"
expect_code 0 "solving the new field"
run --check "$work/a.kmu"
expect_code 0 "checking the new field"

# The same seed and grade again: the same bytes and the same route.
run --generate 42 --grade vaikea "$work/b.kmu"
expect_code 0 "seed 42 again"
cmp -s "$work/a.kmu" "$work/b.kmu" || fail "seed 42 twice: different fields"
grep -v '^#' "$work/out" | cmp -s - "$work/a.kmr" || fail "seed 42 twice: different routes"

# Another seed, another grade, and the default grade.
run --generate 43 --grade vaikea "$work/c.kmu"
expect_code 0 "seed 43"
cmp -s "$work/a.kmu" "$work/c.kmu" && fail "seeds 42 and 43 gave the same field"
run --generate 42 --grade helppo "$work/d.kmu"
expect_code 0 "seed 42, helppo"
cmp -s "$work/a.kmu" "$work/d.kmu" && fail "two grades gave the same field"
grep -qx $'7\r' "$work/d.kmu" && fail "seed 42, helppo: a man on an easy field"
run --generate 18446744073709551615 "$work/e.kmu"
expect_code 0 "the largest seed, no grade"
head -n 1 "$work/out" | grep -qF ": siemen 18446744073709551615, keskitaso, " ||
    fail "the default grade: first line is \"$(head -n 1 "$work/out")\""

# A file that cannot be written: 2, said on stderr, and nothing left behind.
run --generate 1 "$work/puuttuu/x.kmu"
expect_code 2 "a missing folder"
grep -qxF "$work/puuttuu/x.kmu: Cannot create file $work/puuttuu/x.kmu" "$work/err" ||
    fail "a missing folder: stderr is \"$(cat "$work/err")\""
[ ! -s "$work/out" ] || fail "a missing folder: something on stdout"
run --generate 1 "$work"
expect_code 2 "a folder as the file"
cp "$work/a.kmu" "$work/kept.kmu"
chmod a-w "$work/kept.kmu"
run --generate 1 "$work/kept.kmu"
expect_code 2 "a file without write permission"
cmp -s "$work/a.kmu" "$work/kept.kmu" || fail "a file without write permission: it changed"
ls "$work" | grep -v '\.kmu$\|\.kmr$\|^out$\|^err$' | grep -q . && fail "files left behind: $(ls "$work")"

# --help lists it.
run --help
expect_code 0 "--help"
grep -qF -- "--generate <N>" "$work/out" || fail "--help does not list --generate"
grep -qF -- "--grade <TASO>" "$work/out" || fail "--help does not list --grade"

# Mistakes on the command line: 2, and nothing written.
for args in "--generate" "--generate abc x.kmu" "--generate -1 x.kmu" "--generate 18446744073709551616 x.kmu" \
    "--generate 1" "--generate 1 x.kmu y.kmu" "--generate 1 --grade kova x.kmu" "--grade helppo x.kmu" \
    "--generate 1 --solve x.kmu" "--generate 1 --check x.kmu" "--generate +1 x.kmu" "--generate ' 1' x.kmu"; do
    # shellcheck disable=SC2086
    (cd "$work" && eval "\"$bin\" $args" >"$work/out" 2>"$work/err")
    code=$?
    expect_code 2 "$args"
    [ -s "$work/err" ] || fail "$args: nothing said"
    [ ! -s "$work/out" ] || fail "$args: something on stdout"
    [ ! -e "$work/x.kmu" ] || { fail "$args: a file was written"; rm -f "$work/x.kmu"; }
done

finish
