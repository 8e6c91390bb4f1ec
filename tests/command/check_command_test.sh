#!/bin/bash
# kiemurala --check FILE...: verdicts, findings and exit codes, with no display.
# Usage: check_command_test.sh KIEMURALA_BINARY FIELDS_FOLDER
set -u
bin=$1
fields=$2
# shellcheck source=tests/command/lib.sh
source "$(dirname "$0")/lib.sh"

# Runs the check; leaves the exit code in $code, the output in $work/out and $work/err.
check() { run --check "$@"; }

# A field file: the starting sample with other settings lines.
with_settings() {  # NAME WIN INTERVAL
    head -n 2640 "$fields/esimerkki-alkukentta.kmu" >"$work/$1"
    printf '%s\r\n%s\r\n' "$2" "$3" >>"$work/$1"
}

# A field that can be won: its verdict and its two warnings, cells as (column, row).
check "$fields/esimerkki-alkukentta.kmu"
expect_code 0 "the starting field"
expect_line "$work/out" "$fields/esimerkki-alkukentta.kmu: Kentän voi voittaa: mato voi kasvaa pituuteen 45." "the starting field"
expect_line "$work/out" "  varoitus: Ruokaa vain tiilien takana (ammu tie auki): 4 (14, 9) (14, 10) (17, 10) (17, 11)" "the starting field"
expect_line "$work/out" "  varoitus: Ukkoja vain tiilien takana (ammu tie auki): 3 (24, 16) (26, 16) (28, 16)" "the starting field"
[ "$(wc -l <"$work/out")" -eq 3 ] || fail "the starting field: $(wc -l <"$work/out") lines, expected 3"
[ ! -s "$work/err" ] || fail "the starting field: something on stderr: $(cat "$work/err")"

# Every field shipped with the game can be won.
check "$fields"/*.kmu
expect_code 0 "the shipped fields"
[ "$(grep -c 'Kentän voi voittaa' "$work/out")" -eq "$(ls "$fields"/*.kmu | wc -l)" ] || fail "the shipped fields: not every one can be won"

# Fields that cannot be won: 1, whatever comes before them.
with_settings liian-pitka.kmu 46 200
with_settings nopeus-nolla.kmu 19 0
check "$fields/esimerkki-alkukentta.kmu" "$work/liian-pitka.kmu" "$work/nopeus-nolla.kmu"
expect_code 1 "unwinnable fields"
expect_line "$work/out" "$work/liian-pitka.kmu: Kenttää ei voi voittaa." "a win length too long"
expect_line "$work/out" "  EI VOI VOITTAA: Voittoon tarvitaan pituus 46, mutta mato voi kasvaa vain pituuteen 45." "a win length too long"
expect_line "$work/out" "$work/nopeus-nolla.kmu: Kenttää ei voi voittaa." "an interval of 0"
expect_line "$work/out" "  EI VOI VOITTAA: Madon nopeus on 0 ms: mato ei liiku lainkaan." "an interval of 0"

# A win length of 45 is just reachable.
with_settings juuri-ja-juuri.kmu 45 200
check "$work/juuri-ja-juuri.kmu"
expect_code 0 "the longest reachable win length"

# Files that cannot be read as field files: 2, with the load's message and the file's name,
# and the readable files are still checked.
with_settings ei-luku.kmu 19 nopea
head -n 2000 "$fields/esimerkki-alkukentta.kmu" >"$work/lyhyt.kmu"
check "$work/puuttuu.kmu" "$work/ei-luku.kmu" "$work/lyhyt.kmu" "$work" "$work/liian-pitka.kmu"
expect_code 2 "unreadable files"
expect_line "$work/err" "$work/puuttuu.kmu: Cannot open file $work/puuttuu.kmu." "a missing file"
expect_line "$work/err" "$work/ei-luku.kmu: 'nopea' is not a valid integer value." "a settings line that is not a number"
expect_line "$work/err" "$work/lyhyt.kmu: '' is not a valid integer value." "a file too short"
expect_line "$work/err" "$work: Cannot open file $work." "a folder"
expect_line "$work/out" "$work/liian-pitka.kmu: Kenttää ei voi voittaa." "a readable file after unreadable ones"

# Nothing to check.
check
expect_code 2 "no files"
[ -s "$work/err" ] || fail "no files: nothing said"

finish
