#!/bin/bash
# Drives the real game in a private X server, as a player would: Xvfb with the
# openbox window manager, keys typed with xdotool, pixels read back with
# ImageMagick from screenshots of the whole screen.
#
#   window_test.sh GAME ASSETS SCENARIO [OUTPUT_FOLDER]
#
# Scenarios:
#   start-play-die     the window opens maximized in editor mode with the starting
#                      field; Enter starts play; the unsteered worm dies at the
#                      right border; the new-game question opens at 125, 25;
#                      Escape ends the program with exit code 0
#   retry-plays-again  Retry after the death returns to editor mode and offers the
#                      load dialog; cancelled, "&Valmis!" holds the focus and
#                      Enter starts the next game
#   missing-sound      without Kuolema.wav the program shows "Application Error"
#                      and ends with exit code 1, without opening its window
#   screenshots        saves editor.png and play.png into OUTPUT_FOLDER
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SCENARIO=${3:?a scenario}
OUTPUT=${4:-}

SCREEN_WIDTH=1280
SCREEN_HEIGHT=800
DEATH_CAPTION="KUOLEMA: Osuit pelialueen reunaan"

fail() {
    echo "FAIL [$SCENARIO]: $*" >&2
    exit 1
}
note() { echo "[$SCENARIO] $*"; }

for tool in Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert; do
    command -v "$tool" > /dev/null || fail "$tool is missing (see debian-packages.txt)"
done
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kiemurala-window.XXXXXX")
XVFB_PID=
WM_PID=
GAME_PID=

stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}
cleanup() {
    stop "$GAME_PID"
    stop "$WM_PID"
    stop "$XVFB_PID"
    rm -rf "$WORK"
}
trap cleanup EXIT

# Polls a command until it succeeds, for at most $1 seconds.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# --- The X server and the window manager -------------------------------------------

start_display() {
    # Xvfb picks a free display number itself and writes it to fd 3.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp \
        3> "$WORK/display" > "$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for 10 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    DISPLAY=":$(head -n 1 "$WORK/display")"
    export DISPLAY
    # The server takes clients a moment after it names its display.
    wait_for 10 sh -c 'xdpyinfo > /dev/null 2>&1' || fail "Xvfb on $DISPLAY takes no clients: $(cat "$WORK/xvfb.log")"
    openbox > "$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "openbox did not start: $(cat "$WORK/openbox.log")"
    note "display $DISPLAY with openbox"
}

# The game, with its own settings folders and no sound server to reach.
start_game() {
    local assets=$1
    env QT_QPA_PLATFORM=xcb KIEMURALA_ASSETS="$assets" XDG_RUNTIME_DIR="$WORK" \
        XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" PULSE_SERVER="unix:$WORK/no-sound" \
        "$GAME" > "$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

# Waits for the game to end and keeps its exit code in GAME_EXIT.
wait_for_game_exit() {
    wait_for 10 sh -c "! kill -0 $GAME_PID 2> /dev/null" || fail "the game did not end; $(cat "$WORK/game.log")"
    GAME_EXIT=0
    wait "$GAME_PID" || GAME_EXIT=$?
    GAME_PID=
}

# --- Windows -------------------------------------------------------------------------

# The shown window whose title is exactly $1, if any.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1; }

# Waits for a shown window titled exactly $1 and keeps its id in FOUND.
wait_for_window() {
    local title=$1
    wait_for 10 sh -c "xdotool search --onlyvisible --name '^$title\$' > /dev/null 2>&1" ||
        fail "no window \"$title\" appeared; game log: $(cat "$WORK/game.log")"
    FOUND=$(window_named "$title")
}

# "X Y WIDTH HEIGHT" of a window's client area on the screen.
client_area() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 }
        /^ *Width:/ { w = $2 }
        /^ *Height:/ { h = $2 }
        END { print x, y, w, h }'
}

title_of() { xdotool getwindowname "$1" 2> /dev/null || true; }

# --- Pixels --------------------------------------------------------------------------

screenshot() {
    import -window root "$1" || fail "cannot take a screenshot"
}

# The colour of one screen pixel in a screenshot, as RRGGBB.
pixel() {
    local shot=$1 x=$2 y=$3
    convert "$shot" -crop "1x1+$x+$y" +repage -depth 8 txt:- |
        sed -n '2s/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'a-f' 'A-F'
}

# Client-area coordinates of the main window, whose client area starts at ORIGIN_X, ORIGIN_Y.
client_pixel() { pixel "$1" $((ORIGIN_X + $2)) $((ORIGIN_Y + $3)); }

expect_client_pixel() {
    local shot=$1 x=$2 y=$3 expected=$4 what=$5 actual
    actual=$(client_pixel "$shot" "$x" "$y")
    [ "$actual" = "$expected" ] || fail "$what: pixel ($x, $y) is #$actual, expected #$expected"
}

expect_client_pixel_not() {
    local shot=$1 x=$2 y=$3 unexpected=$4 what=$5 actual
    actual=$(client_pixel "$shot" "$x" "$y")
    [ "$actual" != "$unexpected" ] || fail "$what: pixel ($x, $y) is #$actual"
}

# --- Scenarios -----------------------------------------------------------------------

# The window opens maximized; its client area starts at ORIGIN_X, ORIGIN_Y.
open_main_window() {
    start_game "$ASSETS"
    wait_for_window Kiemurala
    MAIN=$FOUND
    # Maximized under openbox: the whole screen width, below the title bar.
    wait_for 5 sh -c "xwininfo -id $MAIN | grep -q 'Width: $SCREEN_WIDTH'" ||
        fail "the window is not maximized: $(client_area "$MAIN")"
    read -r ORIGIN_X ORIGIN_Y WIDTH HEIGHT <<< "$(client_area "$MAIN")"
    note "window $MAIN at $ORIGIN_X, $ORIGIN_Y, $WIDTH x $HEIGHT"
    [ "$ORIGIN_X" -eq 0 ] || fail "maximized window starts at x $ORIGIN_X"
    [ "$WIDTH" -eq "$SCREEN_WIDTH" ] || fail "maximized window is $WIDTH wide"
    if [ "$ORIGIN_Y" -le 0 ] || [ "$ORIGIN_Y" -ge 60 ]; then
        fail "no title bar above the client area: y $ORIGIN_Y"
    fi
    [ $((ORIGIN_Y + HEIGHT)) -eq "$SCREEN_HEIGHT" ] || fail "maximized window ends at y $((ORIGIN_Y + HEIGHT))"
    xdotool windowactivate --sync "$MAIN"
    sleep 0.3  # the first paint
}

# Pixels of the starting field, each at a known offset in its picture.
check_starting_field() {
    local shot=$1 background
    background=$(client_pixel "$shot" 600 300)
    [ "$background" != "000000" ] || fail "the window is black at start"
    expect_client_pixel "$shot" 43 21 FF0000 "the head's red (40, 20)"
    expect_client_pixel "$shot" 40 20 "$background" "the head's transparent corner"
    expect_client_pixel "$shot" 33 23 FF0000 "the second segment's red (30, 20)"
    expect_client_pixel "$shot" 132 81 C0C0C0 "a block's silver (130, 80)"
    expect_client_pixel "$shot" 131 82 808080 "a block's grey (130, 80)"
    expect_client_pixel "$shot" 151 81 E17804 "a brick's orange (150, 80)"
    expect_client_pixel "$shot" 146 90 008000 "an apple's leaf (140, 90)"
    expect_client_pixel "$shot" 241 162 0000FF "a man's blue arm (240, 160)"
    expect_client_pixel "$shot" 263 185 00FF00 "a candy's lime (260, 180)"
    # The raised line above the field, and no border yet.
    expect_client_pixel_not "$shot" 300 8 "$background" "the highlight of the line above the field"
    expect_client_pixel "$shot" 10 200 "$background" "no field border in editor mode"
    BACKGROUND=$background
}

# Presses Enter on "&Valmis!" and checks that play has started.
start_play_with_enter() {
    local shot=$1
    xdotool key Return
    sleep 0.2
    screenshot "$shot"
    [ "$(title_of "$MAIN")" = Kiemurala ] || fail "the game ended at once: $(title_of "$MAIN")"
    expect_client_pixel_not "$shot" 10 200 "$BACKGROUND" "the field border in play mode"
    expect_client_pixel "$shot" 293 440 "$BACKGROUND" "no Valmis button in play mode"
}

# Waits for the death at the right border and for the new-game question; keeps its id in BOX.
wait_for_death() {
    # 63 ticks of 20 ms to the right border.
    wait_for 10 sh -c "[ \"\$(xdotool getwindowname $MAIN)\" = \"$DEATH_CAPTION\" ]" ||
        fail "the caption did not become the death message: \"$(title_of "$MAIN")\""
    note "caption: $(title_of "$MAIN")"
    local x y
    wait_for_window Warning
    BOX=$FOUND
    read -r x y _ _ <<< "$(client_area "$BOX")"
    [ "$x $y" = "125 25" ] || fail "the new-game question's client area is at $x, $y"
    screenshot "$WORK/death.png"
    expect_client_pixel "$WORK/death.png" 600 300 000000 "the window is black after the death"
}

answer_escape_and_expect_exit_0() {
    xdotool windowactivate --sync "$BOX"
    xdotool key Escape
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "Escape ended the game with exit code $GAME_EXIT"
    note "Escape ended the game with exit code 0"
}

# Button1 holds the focus: three Tabs reach the interval box, which gets 20 ms;
# three Shift+Tabs go back to "&Valmis!".
set_interval_20_from_button1() {
    xdotool key Tab Tab Tab ctrl+a
    xdotool type --delay 30 20
    xdotool key shift+Tab shift+Tab shift+Tab
    sleep 0.2
}

scenario_start_play_die() {
    start_display
    open_main_window
    screenshot "$WORK/start.png"
    check_starting_field "$WORK/start.png"
    set_interval_20_from_button1
    start_play_with_enter "$WORK/play.png"
    wait_for_death
    answer_escape_and_expect_exit_0
}

# Enter in the new-game question is Retry: editor mode again, then the load
# dialog; once it is cancelled "&Valmis!" holds the focus, and Enter plays again.
scenario_retry_plays_again() {
    start_display
    open_main_window
    screenshot "$WORK/start.png"
    check_starting_field "$WORK/start.png"
    set_interval_20_from_button1
    start_play_with_enter "$WORK/play.png"
    wait_for_death
    xdotool windowactivate --sync "$BOX"
    xdotool key Return
    wait_for_window Open
    local dialog=$FOUND
    [ "$(title_of "$MAIN")" = Kiemurala ] || fail "the caption after Retry is \"$(title_of "$MAIN")\""
    screenshot "$WORK/retry.png"
    expect_client_pixel "$WORK/retry.png" 1000 700 "$BACKGROUND" "the window's colour after Retry"
    expect_client_pixel_not "$WORK/retry.png" 293 440 "$BACKGROUND" "the Valmis button after Retry"
    expect_client_pixel "$WORK/retry.png" 43 21 FF0000 "the new worm's head (40, 20)"
    xdotool windowactivate --sync "$dialog"
    xdotool key Escape
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $MAIN ]" || fail "the main window did not become active again"
    sleep 0.2
    start_play_with_enter "$WORK/play-again.png"
    wait_for_death
    answer_escape_and_expect_exit_0
}

scenario_missing_sound() {
    start_display
    mkdir "$WORK/assets"
    cp "$ASSETS"/* "$WORK/assets/"
    rm "$WORK/assets/Kuolema.wav"
    start_game "$WORK/assets"
    local box
    wait_for_window "Application Error"
    box=$FOUND
    [ -z "$(window_named Kiemurala)" ] || fail "the main window opened although a sound is missing"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 1 ] || fail "a missing sound ended the game with exit code $GAME_EXIT"
    note "\"Application Error\" shown, exit code 1"
}

scenario_screenshots() {
    [ -n "$OUTPUT" ] || fail "screenshots need an output folder"
    mkdir -p "$OUTPUT"
    start_display
    open_main_window
    screenshot "$OUTPUT/editor.png"
    # Play at the usual 200 ms: run right past the ring of blocks, turn down in
    # the empty columns after it, turn right again and shoot from the tail.
    xdotool key Return
    sleep 3.3
    xdotool key 2
    sleep 1.4
    xdotool key 6
    sleep 0.5
    xdotool key 0
    sleep 0.4
    screenshot "$OUTPUT/play.png"
    xdotool key alt+F4
    wait_for_game_exit
    note "saved $OUTPUT/editor.png and $OUTPUT/play.png"
}

case "$SCENARIO" in
    start-play-die) scenario_start_play_die ;;
    retry-plays-again) scenario_retry_plays_again ;;
    missing-sound) scenario_missing_sound ;;
    screenshots) scenario_screenshots ;;
    *) fail "unknown scenario" ;;
esac
