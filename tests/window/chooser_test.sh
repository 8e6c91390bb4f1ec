#!/bin/bash
# The field chooser in the real game, driven as a player would: Alt+K opens
# "Kentät" over the window at the library's first field, Right and Enter load
# the second, and the field in the window changes to it.
#
#   chooser_test.sh GAME ASSETS [OUTPUT_FOLDER]
#
# With OUTPUT_FOLDER, the chooser's screenshot is saved there as valitsin.png.
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
OUTPUT=${3:-}
SCENARIO=chooser

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert compare
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
make_work_folder kiemurala-chooser

start_display
open_main_window
screenshot "$WORK/before.png"

xdotool key alt+k
wait_for_window "Kentät"
CHOOSER=$FOUND
# The pictures fill in off the window's thread.
sleep 1.5
screenshot "$WORK/chooser.png"
[ -z "$OUTPUT" ] || cp "$WORK/chooser.png" "$OUTPUT/valitsin.png"
read -r cx cy cw ch <<< "$(client_area "$CHOOSER")"
note "chooser at $cx, $cy, $cw x $ch"
[ "$cw" -gt 400 ] && [ "$ch" -gt 300 ] || fail "the chooser is only $cw x $ch"

xdotool key Right Return
wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^Kentät\$' 2> /dev/null)\" ]" ||
    fail "the chooser did not close"
sleep 0.5
screenshot "$WORK/after.png"
[ "$(title_of "$MAIN")" = Kiemurala ] || fail "the caption is \"$(title_of "$MAIN")\""
changed=$(differing_pixels "$WORK/before.png" "$WORK/after.png" 10 10 660 400)
note "$changed pixels of the field changed"
[ "$changed" -gt 300 ] || fail "the field did not change: $changed pixels"
# The second field of the library is not the starting field: its block at (130, 80) is gone.
expect_client_pixel_not "$WORK/after.png" 132 81 C0C0C0 "the starting field's block"
game_is_running || fail "the game ended"
note "K, Right and Enter loaded the library's second field"
