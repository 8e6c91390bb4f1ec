#!/bin/bash
# kiemurala --code FILE...: one code a line, and codes wherever --check and
# --solve take a file, with no display.
# Usage: code_command_test.sh KIEMURALA_BINARY FIELDS_FOLDER
set -u
bin=$1
fields=$2
# shellcheck source=tests/command/lib.sh
source "$(dirname "$0")/lib.sh"

# The code of one file, or nothing.
code_of() { "$bin" --code "$1" 2>/dev/null; }

# Every field shipped: one code a line, in the order given, each short and of the code's own characters.
shipped=("$fields"/*.kmu)
run --code "${shipped[@]}"
expect_code 0 "the shipped fields"
[ "$(wc -l <"$work/out")" -eq "${#shipped[@]}" ] || fail "the shipped fields: not one line each"
if grep -qvE '^KMU1-[A-Za-z0-9_-]+$' "$work/out"; then
    fail "the shipped fields: a line that is not a code: $(grep -vE '^KMU1-[A-Za-z0-9_-]+$' "$work/out" | head -1)"
fi
awk 'length($0) > 1000 { exit 1 }' "$work/out" || fail "the shipped fields: a code longer than 1000 characters"
[ ! -s "$work/err" ] || fail "the shipped fields: something on stderr: $(cat "$work/err")"
[ "$(sed -n 3p "$work/out")" = "$(code_of "${shipped[2]}")" ] || fail "the shipped fields: not in the order given"
[ "$(sort -u "$work/out" | wc -l)" -eq "$(wc -l <"$work/out")" ] || fail "the shipped fields: two fields with one code"

# A field is a field however its lines end: the code is that of what a save writes.
tiiliportti=$(code_of "$fields/03-tiiliportti.kmu")
tr -d '\r' <"$fields/03-tiiliportti.kmu" >"$work/lf.kmu"
[ "$(code_of "$work/lf.kmu")" = "$tiiliportti" ] || fail "line feeds alone: another code"
# And a code's code is itself.
[ "$(code_of "$tiiliportti")" = "$tiiliportti" ] || fail "a code's own code differs"

# --check and --solve take codes wherever they take files, with the same answers.
run --check "$fields/03-tiiliportti.kmu"
sed 's/^[^:]*: //' "$work/out" >"$work/file-check"
run --check "$tiiliportti"
expect_code 0 "--check with a code"
expect_start "$work/out" "${tiiliportti:0:16}…: Kentän voi voittaa" "--check with a code"
sed 's/^[^:]*: //' "$work/out" >"$work/code-check"
cmp -s "$work/file-check" "$work/code-check" || fail "--check with a code: another verdict: $(diff "$work/file-check" "$work/code-check")"
run --solve "$fields/03-tiiliportti.kmu"
grep -v '^#' "$work/out" >"$work/file-route"
run --solve "$tiiliportti"
expect_code 0 "--solve with a code"
grep -v '^#' "$work/out" >"$work/code-route"
if [ ! -s "$work/code-route" ] || ! cmp -s "$work/file-route" "$work/code-route"; then
    fail "--solve with a code: another route"
fi

# Codes that cannot be read: 2, each with its reason and its first characters; the others are still answered.
payload=${tiiliportti#KMU1-}
run --check "KMU2-$payload" "${tiiliportti:0:40}" "KMU1-${payload:0:10}*${payload:11}" "$fields/01-ensiaskel.kmu"
expect_code 2 "codes that cannot be read"
expect_line "$work/err" "KMU2-${payload:0:11}…: Kenttäkoodi on uudempaa muotoa kuin tämä Kiemurala osaa lukea: se lukee koodit, jotka alkavat merkeillä KMU1-." "a later version"
expect_line "$work/err" "${tiiliportti:0:16}…: Kenttäkoodi on katkennut: sen loppu puuttuu. Kopioi koodi kokonaan." "a code cut short"
expect_line "$work/err" "KMU1-${payload:0:10}*…: Kenttäkoodissa on merkki, jota kenttäkoodissa ei voi olla. Kopioi koodi uudelleen." "a character no code has"
expect_start "$work/out" "$fields/01-ensiaskel.kmu: Kentän voi voittaa" "a file after codes that cannot be read"

# --code of a file that cannot be read: 2, with the load's message, and the other codes printed.
run --code "$work/puuttuu.kmu" "$fields/01-ensiaskel.kmu"
expect_code 2 "a missing file"
expect_line "$work/err" "$work/puuttuu.kmu: Cannot open file $work/puuttuu.kmu." "a missing file"
[ "$(cat "$work/out")" = "$(code_of "$fields/01-ensiaskel.kmu")" ] || fail "a missing file: the other code is not printed"

# A file named like a code is a file.
cp "$fields/01-ensiaskel.kmu" "$work/KMU1-oma.kmu"
(cd "$work" && "$bin" --code KMU1-oma.kmu >"$work/out" 2>"$work/err")
code=$?
expect_code 0 "a file named like a code"
[ "$(cat "$work/out")" = "$(code_of "$fields/01-ensiaskel.kmu")" ] || fail "a file named like a code: not read as the file"

# Mistakes on the command line: 2, and nothing printed.
expect_usage_errors "--code" "--code --check x.kmu" "--code --solve x.kmu" "--code --generate 1 x.kmu"

finish
