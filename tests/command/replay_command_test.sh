#!/bin/bash
# kiemurala --solve FIELD --replay OUT.kmr writes the solver's route as a replay
# that stands alone; kiemurala --watch tells a replay it cannot play, with no display.
# Usage: replay_command_test.sh KIEMURALA_BINARY FIELDS_FOLDER
set -u
bin=$1
fields=$2
# shellcheck source=tests/command/lib.sh
source "$(dirname "$0")/lib.sh"

field=$fields/03-tiiliportti.kmu

# The solver's route as a replay: the same keys, its field named by the SHA-256 of the file and carried as its code.
run --solve "$field"
grep -v '^#' "$work/out" >"$work/route"
run --solve "$field" --replay "$work/tiiliportti.kmr"
expect_code 0 "a replay of a library field"
[ -f "$work/tiiliportti.kmr" ] || fail "a replay of a library field: no file written"
grep -v '^#' "$work/tiiliportti.kmr" >"$work/replay-route"
cmp -s "$work/route" "$work/replay-route" || fail "a replay of a library field: other keys than --solve printed"
expect_line "$work/tiiliportti.kmr" "# Kiemurala-toisto" "a replay of a library field"
expect_line "$work/tiiliportti.kmr" "# sha256: $(sha256sum "$field" | cut -d' ' -f1)" "a replay of a library field"
expect_line "$work/tiiliportti.kmr" "# koodi: $("$bin" --code "$field")" "a replay of a library field"
expect_start "$work/tiiliportti.kmr" "# $field: Kentän voi voittaa" "a replay of a library field"

# A field that cannot be won: its verdict, and no replay.
head -n 2640 "$field" >"$work/liian-pitka.kmu"
printf '%s\r\n%s\r\n' 40 200 >>"$work/liian-pitka.kmu"
run --solve "$work/liian-pitka.kmu" --replay "$work/ei.kmr"
expect_code 1 "a field that cannot be won"
[ ! -e "$work/ei.kmr" ] || fail "a field that cannot be won: a replay was written"
expect_start "$work/err" "kiemurala --replay: $work/liian-pitka.kmu: voittavaa reittiä ei löytynyt" "a field that cannot be won"

# A replay that cannot be written: 2.
run --solve "$field" --replay "$work/ei-ole/toisto.kmr"
expect_code 2 "a folder that does not exist"
expect_start "$work/err" "kiemurala --replay: Cannot create file $work/ei-ole/toisto.kmr" "a folder that does not exist"

# Replays --watch cannot play: a message on stderr and 2, before any window (there is no display here).
sed "s/^# sha256: ./# sha256: 0/" "$work/tiiliportti.kmr" >"$work/toinen.kmr"
if cmp -s "$work/tiiliportti.kmr" "$work/toinen.kmr"; then
    sed "s/^# sha256: ./# sha256: 1/" "$work/tiiliportti.kmr" >"$work/toinen.kmr"
fi
cp "$work/tiiliportti.kmr" "$work/rikki.kmr"
echo "90: 7" >>"$work/rikki.kmr"
run --watch "$work/toinen.kmr"
expect_code 2 "a replay of another field"
expect_line "$work/err" "kiemurala: $work/toinen.kmr: Toiston kenttä ei vastaa sen tunnistetta (SHA-256): toisto on muuttunut tai vioittunut." "a replay of another field"
run --watch "$work/rikki.kmr"
expect_code 2 "a damaged route"
expect_start "$work/err" "kiemurala: $work/rikki.kmr: Toiston reitti on virheellinen: rivi " "a damaged route"
run --watch "$work/route"
expect_code 2 "a route that is no replay"
expect_start "$work/err" "kiemurala: $work/route: Tiedosto ei ole toisto" "a route that is no replay"
run --watch "$work/puuttuu.kmr"
expect_code 2 "a missing replay"
expect_line "$work/err" "kiemurala: $work/puuttuu.kmr: Cannot open file $work/puuttuu.kmr" "a missing replay"

# Mistakes on the command line: 2, and nothing written.
for args in "--replay x.kmr $field" "--solve --replay x.kmr $field $field" "--watch $work/tiiliportti.kmr $field" \
    "--watch $work/tiiliportti.kmr --check $field" "--watch"; do
    # shellcheck disable=SC2086
    "$bin" $args >"$work/out" 2>"$work/err"
    code=$?
    expect_code 2 "$args"
    [ -s "$work/err" ] || fail "$args: nothing said"
    [ ! -e x.kmr ] || fail "$args: a replay was written"
done

finish
