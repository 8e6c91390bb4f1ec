#!/bin/bash
# kiemurala --solve FILE...: verdicts, routes and exit codes, with no display.
# Usage: solve_command_test.sh KIEMURALA_BINARY FIELDS_FOLDER ROUTES_FOLDER
set -u
bin=$1
fields=$2
routes=$3
# shellcheck source=tests/command/lib.sh
source "$(dirname "$0")/lib.sh"

# Runs the solver; leaves the exit code in $code, the output in $work/out and $work/err.
solve() { run --solve "$@"; }

# A field file from "COLUMN,ROW,CODE" cells, then its win length and interval.
field() {  # NAME WIN INTERVAL CELL...
    local name=$1 win=$2 interval=$3
    shift 3
    local -a lines
    local i cell column row code
    for ((i = 0; i < 2640; i++)); do lines[i]=""; done
    for cell in "$@"; do
        IFS=, read -r column row code <<<"$cell"
        lines[(column - 1) * 40 + row - 1]=$code
    done
    for ((i = 0; i < 2640; i++)); do printf '%s\r\n' "${lines[i]}"; done >"$work/$name"
    printf '%s\r\n%s\r\n' "$win" "$interval" >>"$work/$name"
}

# A field that can be won: the verdict, then the route, which is the one the library ships.
solve "$fields/03-tiiliportti.kmu"
expect_code 0 "a library field"
# The search proves that no route of fewer ticks wins, and says so.
head -n 1 "$work/out" | grep -qE "^# $fields/03-tiiliportti.kmu: Kentän voi voittaa [0-9]+ tikissä \(lyhin mahdollinen\)\.$" ||
    fail "a library field: first line is \"$(head -n 1 "$work/out")\""
expect_start "$work/out" "# Voittava reitti: " "a library field"
grep -qE "^# Voittava reitti: [0-9]+ tikkiä, [0-9]+ näppäintä, lyhin mahdollinen\.$" "$work/out" ||
    fail "a library field: the reason does not say the route is the shortest"
grep -v '^#' "$work/out" >"$work/route"
grep -v '^#' "$routes/03-tiiliportti.kmr" >"$work/shipped"
cmp -s "$work/route" "$work/shipped" || fail "a library field: the route is not the shipped one: $(diff "$work/route" "$work/shipped" | head -5)"
grep -q '0' "$work/route" || fail "a library field: the route fires no shot at the gate"
[ ! -s "$work/err" ] || fail "a library field: something on stderr: $(cat "$work/err")"

# Cannot be won, by the check: 1.
head -n 2640 "$fields/03-tiiliportti.kmu" >"$work/liian-pitka.kmu"
printf '%s\r\n%s\r\n' 40 200 >>"$work/liian-pitka.kmu"
solve "$work/liian-pitka.kmu"
expect_code 1 "a win length too long"
expect_line "$work/out" "# $work/liian-pitka.kmu: Kenttää ei voi voittaa (kenttätarkistus)." "a win length too long"
expect_start "$work/out" "# Kenttätarkistus: Voittoon tarvitaan pituus 40" "a win length too long"
[ "$(grep -vc '^#' "$work/out")" -eq 0 ] || fail "a win length too long: a route was printed"

# Cannot be won, by the whole search: in a room of 9 x 4, two apples in one-cell dead ends
# and a win length of 5.
cells=(7,1,3 7,2,2 8,2,3 7,3,3 3,4,2 2,4,3 4,4,3)
for ((row = 1; row <= 5; row++)); do cells+=("10,$row,3"); done
for ((column = 1; column <= 9; column++)); do cells+=("$column,5,3"); done
field umpikujat.kmu 5 200 "${cells[@]}"
solve "$work/umpikujat.kmu"
expect_code 1 "food in dead ends"
expect_line "$work/out" "# $work/umpikujat.kmu: Kenttää ei voi voittaa (koko haku)." "food in dead ends"
expect_start "$work/out" "# Haku kävi läpi kaikki " "food in dead ends"

# Undecided when the time runs out: apples everywhere, and a candy in a pocket at the border.
cells=()
for ((column = 6; column < 61; column += 4)); do
    for ((row = 5; row < 39; row += 3)); do cells+=("$column,$row,2"); done
done
field hidas.kmu $((3 + ${#cells[@]} + 2)) 200 "${cells[@]}" 66,20,3 66,21,8 66,22,3
solve --time-limit 0.3 "$work/hidas.kmu"
expect_code 3 "a field too slow to solve"
expect_line "$work/out" "# $work/hidas.kmu: Ratkaisematta." "a field too slow to solve"
expect_start "$work/out" "# Aikaraja (0,3 s) tuli vastaan " "a field too slow to solve"

# Files that cannot be read: 2, with the load's message; the others are still solved.
solve "$work/puuttuu.kmu" "$fields/01-ensiaskel.kmu" "$work"
expect_code 2 "unreadable files"
expect_line "$work/err" "$work/puuttuu.kmu: Cannot open file $work/puuttuu.kmu." "a missing file"
expect_line "$work/err" "$work: Cannot open file $work." "a folder"
expect_start "$work/out" "# $fields/01-ensiaskel.kmu: Kentän voi voittaa" "a readable file among unreadable ones"

# The exit code tells the worst: unreadable, then unwinnable, then undecided. The
# field that cannot be won is the check's, whose proof takes no time at all, so
# that the time limit that leaves the slow field undecided never cuts it short.
solve --time-limit 0.3 "$work/hidas.kmu" "$work/liian-pitka.kmu" "$fields/01-ensiaskel.kmu"
expect_code 1 "undecided and unwinnable"
solve --time-limit 0.3 "$fields/01-ensiaskel.kmu" "$work/hidas.kmu"
expect_code 3 "won and undecided"
[ "$(grep -c '^# .*: ' "$work/out")" -ge 2 ] || fail "won and undecided: not a verdict for each"

# Mistakes on the command line: 2, and nothing solved.
expect_usage_errors "--solve" "--solve --time-limit 0 x.kmu" "--solve --time-limit nopea x.kmu" "--check --solve x.kmu" \
    "--time-limit 5 x.kmu"

finish
