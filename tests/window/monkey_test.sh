#!/bin/bash
# A monkey on the real game: a seeded stream of random keys, clicks and drags
# in a private X server (Xvfb with openbox), across editor mode, play mode and
# every box and file dialog, which it answers or cancels as a person would.
#
#   monkey_test.sh GAME ASSETS SEED EVENTS [PING]
#
# It fails when the game crashes (ends other than with exit code 0), hangs (its
# event loop does not answer a _NET_WM_PING within MONKEY_HANG_SECONDS, default
# 5), or grows past MONKEY_RSS_LIMIT_MB of resident memory (default 400). The
# same SEED gives the same stream of actions, and a failure prints the command
# that replays it. Everything the game writes stays in a temporary folder: its
# own copy of the assets (where its dialogs open), HOME and the XDG folders.
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SEED=${3:?a seed}
EVENTS=${4:?how many events}
PING=${5:-$(dirname "$GAME")/../tests/window/x11_ping}
SCENARIO="monkey seed $SEED"
HANG_SECONDS=${MONKEY_HANG_SECONDS:-5}
RSS_LIMIT_MB=${MONKEY_RSS_LIMIT_MB:-400}

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

fail() {
    echo "FAIL [$SCENARIO] after $EVENTS_DONE events: $*" >&2
    echo "FAIL [$SCENARIO] last actions: ${RECENT[*]: -8}" >&2
    echo "FAIL [$SCENARIO] replay: make monkey MONKEY_SEED=$SEED MONKEY_EVENTS=$EVENTS" >&2
    # A hung game may not heed the polite stop of the clean-up.
    [ -z "$GAME_PID" ] || kill -KILL "$GAME_PID" 2> /dev/null || true
    exit 1
}
EVENTS_DONE=0
RECENT=()

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -x "$PING" ] || fail "no x11_ping at $PING"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
[ "$SEED" != random ] || SEED=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')
[[ "$SEED" =~ ^[0-9]+$ ]] || fail "the seed is a whole number or \"random\""
SCENARIO="monkey seed $SEED"
make_work_folder kiemurala-monkey

# --- A sandbox for whatever the game writes ---------------------------------------

export HOME="$WORK/home" XDG_CACHE_HOME="$WORK/cache" TMPDIR="$WORK/tmp"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$TMPDIR" "$WORK/assets" "$WORK/fields"
cp -R "$ASSETS"/. "$WORK/assets/"
# Fields to load: the samples, and damaged ones that end in an error box.
cp "$WORK"/assets/tallennukset/*.kmu "$WORK/fields/"
printf 'not a field\n' > "$WORK/fields/garbage.kmu"
: > "$WORK/fields/empty.kmu"
head -c 3000 /dev/urandom > "$WORK/fields/noise.kmu"
head -n 7 "$WORK/assets/tallennukset/esimerkki-puutarha.kmu" > "$WORK/fields/cut-short.kmu"
FIELDS=("$WORK"/fields/*.kmu "$WORK/fields/missing.kmu")

# --- Random choices from the seed ----------------------------------------------------

# Only this shell draws numbers: a subshell ($(...)) would start a sequence of its own.
RANDOM=$SEED
chance() { [ $((RANDOM % 100)) -lt "$1" ]; }
declare -A TALLY=()
remember() {
    TALLY[${1%%:*}]=$((${TALLY[${1%%:*}]:-0} + 1))
    RECENT+=("$*")
    [ "${#RECENT[@]}" -le 20 ] || RECENT=("${RECENT[@]:1}")
}

LETTERS=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
QUIET_KEYS=(0 1 2 3 4 5 6 7 8 9 Up Down Left Right Tab shift+Tab KP_2 KP_4 KP_6 KP_8 KP_0 BackSpace minus)
# Keys that may press a button, and so open a box or a dialog: each ends a batch.
ACTING_KEYS=(Return space Escape ctrl+z alt+v alt+t alt+a alt+l)

# --- The game ---------------------------------------------------------------------

RESTARTS=0
PEAK_RSS_KB=0

launch() {
    open_main_window_in "$WORK/assets"
    remember "start:"
}

# lib.sh's open_main_window, for the sandboxed asset folder.
open_main_window_in() {
    local saved=$ASSETS
    ASSETS=$1
    open_main_window
    ASSETS=$saved
}

# The game must be alive; a game that closed itself (the new-game question's
# Cancel, Alt+F4) must have said exit code 0, and it is started again.
check_alive() {
    game_is_running && return 0
    local code=0
    wait "$GAME_PID" || code=$?
    GAME_PID=
    [ "$code" -eq 0 ] || fail "the game ended with exit code $code; its log: $(tail -n 20 "$WORK/game.log")"
    RESTARTS=$((RESTARTS + 1))
    launch
}

check_answers() {
    "$PING" "$MAIN" "$HANG_SECONDS" 2> /dev/null && return 0
    # A game that closed its window (Cancel after a game, Alt+F4) cannot answer;
    # it must end by itself soon, and check_alive then decides on its exit code.
    local half_seconds=0
    while game_is_running && ! xwininfo -id "$MAIN" > /dev/null 2>&1 &&
        [ "$half_seconds" -lt $((HANG_SECONDS * 2)) ]; do
        sleep 0.5
        half_seconds=$((half_seconds + 1))
    done
    game_is_running || return 0
    xwininfo -id "$MAIN" > /dev/null 2>&1 ||
        fail "the game closed its window but did not end within $HANG_SECONDS s"
    fail "the event loop did not answer within $HANG_SECONDS s"
}

check_memory() {
    local rss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2> /dev/null || true)
    [ -n "$rss" ] || return 0
    [ "$rss" -le "$PEAK_RSS_KB" ] || PEAK_RSS_KB=$rss
    [ "$rss" -le $((RSS_LIMIT_MB * 1024)) ] || fail "the game holds $((rss / 1024)) MB, more than $RSS_LIMIT_MB MB"
}

# The first shown box or dialog of the game, as "ID TITLE", if any.
open_dialog() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2> /dev/null); do
        [ "$id" != "$MAIN" ] || continue
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG || continue
        echo "$id $(title_of "$id")"
        return 0
    done
}

# Keys to a window that is made active first.
keys_to() {
    local window=$1
    shift
    timeout 5 xdotool windowactivate --sync "$window" > /dev/null 2>&1 || true
    xdotool key --clearmodifiers --delay 20 "$@"
}

# A name typed into the file dialog's name field, then Enter.
type_into_dialog() {
    local window=$1 path=$2
    timeout 5 xdotool windowactivate --sync "$window" > /dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$path"
    xdotool key Return
}

SAME_DIALOG=
SAME_DIALOG_TIMES=0
answer_dialog() {
    local id=$1 title=$2
    if [ "$id" = "$SAME_DIALOG" ]; then
        SAME_DIALOG_TIMES=$((SAME_DIALOG_TIMES + 1))
        [ "$SAME_DIALOG_TIMES" -lt 8 ] || fail "the box \"$title\" does not close"
    else
        SAME_DIALOG=$id
        SAME_DIALOG_TIMES=0
    fi
    if [ "$SAME_DIALOG_TIMES" -ge 3 ]; then  # a person gives up and presses Escape
        remember "give up: Escape on \"$title\""
        keys_to "$id" Escape
        return
    fi
    case "$title" in
        Open)
            if chance 30; then
                remember "open: cancel"
                keys_to "$id" Escape
            else
                local field=${FIELDS[RANDOM % ${#FIELDS[@]}]}
                remember "open: $(basename "$field")"
                type_into_dialog "$id" "$field"
            fi
            ;;
        "Save As")
            if chance 30; then
                remember "save: cancel"
                keys_to "$id" Escape
            else
                local field
                field="$WORK/fields/saved-$((RANDOM % 4)).kmu"
                remember "save: $(basename "$field")"
                type_into_dialog "$id" "$field"
                FIELDS+=("$field")
            fi
            ;;
        Warning)  # the new-game question: mostly Retry, sometimes Cancel, which ends the game
            if chance 95; then
                remember "new game: Retry"
                keys_to "$id" Return
            else
                remember "new game: Cancel"
                keys_to "$id" Escape
            fi
            ;;
        Confirm)  # clearing the field
            if chance 50; then
                remember "clear: Yes"
                keys_to "$id" alt+y
            else
                remember "clear: No"
                keys_to "$id" Escape
            fi
            ;;
        *)  # an error box or the win box
            remember "box $title: OK"
            keys_to "$id" Return
            ;;
    esac
    EVENTS_DONE=$((EVENTS_DONE + 1))
}

# A few keys to the main window; a key that may open something ends the batch.
key_batch() {
    local keys=() count key
    count=$((1 + RANDOM % 16))
    while [ "${#keys[@]}" -lt "$count" ]; do
        case $((RANDOM % 20)) in
            [0-9] | 1[0-2]) key=${QUIET_KEYS[RANDOM % ${#QUIET_KEYS[@]}]} ;;
            1[3-6]) key=${LETTERS[RANDOM % ${#LETTERS[@]}]} ;;
            17) key=alt+${LETTERS[RANDOM % ${#LETTERS[@]}]} ;;
            *)
                key=${ACTING_KEYS[RANDOM % ${#ACTING_KEYS[@]}]}
                keys+=("$key")
                break
                ;;
        esac
        keys+=("$key")
        # Alt with a letter may be a button's access key.
        [[ "$key" != alt+* ]] || break
    done
    remember "keys: ${keys[*]}"
    xdotool key --clearmodifiers --delay 12 "${keys[@]}"
    EVENTS_DONE=$((EVENTS_DONE + ${#keys[@]}))
}

# A point of the main window's client area, on screen: mostly the field and the
# controls below it, sometimes anywhere.
# Sets X and Y.
random_point() {
    case $((RANDOM % 10)) in
        [0-4]) X=$((RANDOM % 680)) Y=$((RANDOM % 420)) ;;
        [5-8]) X=$((RANDOM % 720)) Y=$((410 + RANDOM % 120)) ;;
        *) X=$((RANDOM % WIDTH)) Y=$((RANDOM % HEIGHT)) ;;
    esac
    X=$((ORIGIN_X + X)) Y=$((ORIGIN_Y + Y))
}

click() {
    local x y button=1
    random_point
    x=$X y=$Y
    chance 10 && button=3
    remember "click: $button at $((x - ORIGIN_X)),$((y - ORIGIN_Y))"
    xdotool mousemove "$x" "$y" click "$button"
    EVENTS_DONE=$((EVENTS_DONE + 1))
}

drag() {
    local x y x2 y2
    random_point
    x=$X y=$Y
    random_point
    x2=$X y2=$Y
    remember "drag: $((x - ORIGIN_X)),$((y - ORIGIN_Y)) to $((x2 - ORIGIN_X)),$((y2 - ORIGIN_Y))"
    xdotool mousemove "$x" "$y" mousedown 1 mousemove $(((x + x2) / 2)) $(((y + y2) / 2)) \
        mousemove "$x2" "$y2" mouseup 1
    EVENTS_DONE=$((EVENTS_DONE + 1))
}

# Now and then a player sets a quick tick in the interval box and starts a game,
# so that play, deaths and the new-game question come round often. (In play mode
# the box is hidden, and this is a click, a few steering keys and Alt+V.)
start_quick_game() {
    local interval=$((10 + RANDOM % 150))
    remember "play: interval $interval"
    xdotool mousemove $((ORIGIN_X + 464)) $((ORIGIN_Y + 501)) click 1 key --clearmodifiers ctrl+a
    xdotool type --delay 12 "$interval"
    xdotool key --clearmodifiers alt+v
    EVENTS_DONE=$((EVENTS_DONE + 4))
}

close_window() {
    remember "close: Alt+F4"
    keys_to "$MAIN" alt+F4
    EVENTS_DONE=$((EVENTS_DONE + 1))
}

# --- The run --------------------------------------------------------------------------

start_display
launch
note "$EVENTS events; replay with: make monkey MONKEY_SEED=$SEED MONKEY_EVENTS=$EVENTS"
started=$SECONDS
steps=0
REPORTED=0
while [ "$EVENTS_DONE" -lt "$EVENTS" ]; do
    check_alive
    check_answers
    check_alive
    steps=$((steps + 1))
    if [ $((steps % 10)) -eq 0 ]; then
        check_memory
        if [ $((EVENTS_DONE / 1000)) -gt "$REPORTED" ]; then
            REPORTED=$((EVENTS_DONE / 1000))
            note "$EVENTS_DONE events in $((SECONDS - started)) s, peak RSS $((PEAK_RSS_KB / 1024)) MB"
        fi
    fi
    dialog=$(open_dialog)
    if [ -n "$dialog" ]; then
        answer_dialog "${dialog%% *}" "${dialog#* }"
        sleep 0.1
        continue
    fi
    SAME_DIALOG=
    # The main window takes the input.
    [ "$(xdotool getactivewindow 2> /dev/null)" = "$MAIN" ] ||
        timeout 5 xdotool windowactivate --sync "$MAIN" > /dev/null 2>&1 || true
    case $((RANDOM % 400)) in
        0) close_window ;;
        [1-4]) start_quick_game ;;
        [5-9] | [1-4][0-9]) click ;;
        [5-7][0-9]) drag ;;
        *) key_batch ;;
    esac
done
check_alive
check_answers
check_memory
for kind in "${!TALLY[@]}"; do note "  $kind: ${TALLY[$kind]}"; done
note "$EVENTS_DONE events in $((SECONDS - started)) s, $RESTARTS restarts, peak RSS $((PEAK_RSS_KB / 1024)) MB"

# At the end the boxes are cancelled and the window closed: exit code 0.
for _ in 1 2 3 4 5 6 7 8; do
    dialog=$(open_dialog)
    [ -n "$dialog" ] || break
    keys_to "${dialog%% *}" Escape
    sleep 0.3
    game_is_running || break
done
game_is_running && keys_to "$MAIN" alt+F4
wait_for_game_exit
[ "$GAME_EXIT" -eq 0 ] || fail "closing the game gave exit code $GAME_EXIT"
note "passed"
