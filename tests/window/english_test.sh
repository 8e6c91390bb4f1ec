#!/bin/bash
# The real game on an English desktop (LANG=en_US.UTF-8): the caption of a
# death and the chooser's dialog are English; the game's file of records keeps
# the death in Finnish, as on any desktop.
#
#   english_test.sh GAME ASSETS
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SCENARIO=english

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert compare sqlite3
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
make_work_folder kiemurala-english

# The language is chosen by the variables alone: the locale need not be installed.
GAME_LANGUAGE=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8)
DEATH_CAPTION="DEATH: You hit the edge of the field"

start_display
open_main_window
[ "$(title_of "$MAIN")" = "Kiemurala" ] || fail "the caption is \"$(title_of "$MAIN")\""

# The chooser's dialog, opened with its English access key.
xdotool key alt+f
wait_for_window "Fields"
note "the chooser is titled Fields"
xdotool key Escape
wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^Fields\$' 2> /dev/null)\" ]" ||
    fail "Escape did not close the chooser"
xdotool windowactivate --sync "$MAIN"

# A death at the right border: the caption is English while the box is open.
set_interval_20_from_button1
xdotool key alt+r
wait_for_death
answer_escape_and_expect_exit_0

records="$WORK/data/kiemurala/kiemurala.sqlite"
if [ -f "$records" ]; then
    outcome=$(sqlite3 "$records" "SELECT outcome FROM games ORDER BY id DESC LIMIT 1")
    # Written by the records' own thread; when it made it before the exit, in Finnish.
    [ -z "$outcome" ] || [ "$outcome" = "KUOLEMA: Osuit pelialueen reunaan" ] ||
        fail "the records keep the death as \"$outcome\""
fi
note "an English caption and dialog; the records keep Finnish"
