#!/bin/bash
# Two copies of the real game, in one private X server with openbox and with
# one data folder, play at the same time: each game is kept in the one records
# database, none is lost.
#
#   records_test.sh GAME ASSETS
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SCENARIO=two-games-record-at-once

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo sqlite3
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
make_work_folder kiemurala-records

SECOND_PID=
stop_second() { stop "$SECOND_PID"; }
EXTRA_CLEANUP=stop_second

DATABASE="$WORK/data/kiemurala/kiemurala.sqlite"

# The shown windows titled exactly $1, one id a line.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null || true; }
count_windows() { [ "$(windows_named "$1" | wc -l)" -eq "$2" ]; }

# In a window whose "&Valmis!" holds the focus: a tick of 20 ms, then Enter starts play.
start_play_in() {
    xdotool windowactivate --sync "$1"
    sleep 0.3
    set_interval_20_from_button1
    xdotool key Return
}

start_display
start_game "$ASSETS"
wait_for 10 count_windows Kiemurala 1 || fail "the first game's window did not open: $(cat "$WORK/game.log")"
FIRST=$(windows_named Kiemurala)
FIRST_PID=$GAME_PID
mv "$WORK/game.log" "$WORK/first.log"
start_game "$ASSETS"
SECOND_PID=$GAME_PID
wait_for 10 count_windows Kiemurala 2 || fail "the second game's window did not open: $(cat "$WORK/game.log")"
SECOND=$(windows_named Kiemurala | grep -v -x "$FIRST")
note "windows $FIRST and $SECOND"
[ ! -e "$DATABASE" ] || fail "the database was made before any game"

# Both run into the right border 63 ticks after they start. A game pauses when
# another program takes the focus, so the first one waits while the second is
# started and ends; then P lets it go on, and it ends while the second game's
# question is still open.
PAUSED_CAPTION="Kiemurala – peli on tauolla. Jatka painamalla P."
start_play_in "$FIRST"
start_play_in "$SECOND"
wait_for 15 count_windows Warning 1 || fail "the second game did not end: $(windows_named Warning | wc -l) new-game questions"
if [ "$(windows_named "$PAUSED_CAPTION" | wc -l)" -eq 1 ]; then
    xdotool windowactivate --sync "$FIRST"
    sleep 0.3
    xdotool key p
fi
wait_for 15 count_windows Warning 2 || fail "not both games ended: $(windows_named Warning | wc -l) new-game questions"
note "both new-game questions are open"

# Both games are in the database while their questions are still open.
games() { sqlite3 -batch -noheader "$DATABASE" "$1" 2> /dev/null; }
wait_for 10 sh -c "[ \"\$(sqlite3 -batch -noheader '$DATABASE' 'SELECT COUNT(*) FROM games' 2> /dev/null)\" = 2 ]" ||
    fail "the database holds $(games 'SELECT COUNT(*) FROM games') games, not 2"
[ "$(games "SELECT COUNT(*) FROM games WHERE outcome = '$DEATH_CAPTION' AND ticks = 63 AND length = 3
            AND win_length = 19 AND interval_ms = 20 AND route = ''")" = 2 ] ||
    fail "the games are not as played: $(games 'SELECT * FROM games')"
[ "$(games 'SELECT COUNT(DISTINCT field) FROM games')" = 1 ] || fail "one field gave two keys"
note "both games recorded: $(games 'SELECT started FROM games' | tr '\n' ' ')"

# Escape in each question ends its game.
for box in $(windows_named Warning); do
    xdotool windowactivate --sync "$box"
    xdotool key Escape
done
wait_for_game_exit
[ "$GAME_EXIT" -eq 0 ] || fail "the second game ended with exit code $GAME_EXIT"
GAME_PID=$FIRST_PID
wait_for_game_exit
[ "$GAME_EXIT" -eq 0 ] || fail "the first game ended with exit code $GAME_EXIT"
SECOND_PID=
[ "$(games 'SELECT COUNT(*) FROM games')" = 2 ] || fail "games were lost at the end"
note "both games ended with exit code 0"
