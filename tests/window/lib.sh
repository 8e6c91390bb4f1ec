# shellcheck shell=bash disable=SC2153  # GAME, ASSETS and SCENARIO come from the sourcing script
# Shared helpers of the real-window tests, sourced by window_test.sh and
# sound_test.sh: a private X server with openbox, the game started in it, its
# windows found with xdotool, and pixels read back with ImageMagick.
#
# The sourcing script sets GAME, ASSETS and SCENARIO, checks its tools with
# require_tools and calls make_work_folder before anything else.

SCREEN_WIDTH=1280
SCREEN_HEIGHT=800
DEATH_CAPTION="KUOLEMA: Osuit pelialueen reunaan"

fail() {
    echo "FAIL [$SCENARIO]: $*" >&2
    exit 1
}
note() { echo "[$SCENARIO] $*"; }

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || fail "$tool is missing (see debian-packages.txt)"
    done
}

XVFB_PID=
WM_PID=
GAME_PID=
# A script that starts more servers names a function here that stops them;
# it runs after the game has ended and before the X server goes.
EXTRA_CLEANUP=

stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}
cleanup() {
    stop "$GAME_PID"
    [ -z "$EXTRA_CLEANUP" ] || "$EXTRA_CLEANUP"
    stop "$WM_PID"
    stop "$XVFB_PID"
    rm -rf "$WORK"
}

# A private folder for logs, screenshots and recordings, removed at exit with
# every process started here.
make_work_folder() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    trap cleanup EXIT
    # Stopped from outside (a test timeout, Ctrl+C), the script still cleans up.
    trap "exit 143" TERM
    trap "exit 130" INT
}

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
    # Xvfb picks a free display number itself and writes it to fd 3. Without
    # -noreset it starts over when its last client leaves, and a client that
    # connects in that moment (openbox after xdpyinfo) is turned away.
    Xvfb -displayfd 3 -noreset -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp \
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

# The game, with its own settings folders. It reaches the sound server named by
# GAME_PULSE_SERVER, by default none at all. An empty asset folder leaves
# KIEMURALA_ASSETS unset; further arguments go to the game's command line, and
# GAME_WRAPPER (an array) may run it under another program.
start_game() {
    local assets=$1
    shift
    local where=(KIEMURALA_ASSETS="$assets")
    [ -n "$assets" ] || where=(-u KIEMURALA_ASSETS)
    # The game speaks its own language, Finnish, whatever the machine's desktop
    # language is; GAME_LANGUAGE (env's arguments) sets another.
    local language=(-u LANGUAGE -u LC_MESSAGES LC_ALL=C.UTF-8)
    [ -z "${GAME_LANGUAGE+set}" ] || language=("${GAME_LANGUAGE[@]}")
    env "${language[@]}" env "${where[@]}" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK" \
        XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" \
        PULSE_SERVER="${GAME_PULSE_SERVER:-unix:$WORK/no-sound}" \
        ${GAME_WRAPPER[@]+"${GAME_WRAPPER[@]}"} "$GAME" "$@" > "$WORK/game.log" 2>&1 &
    GAME_PID=$!
}

game_is_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2> /dev/null; }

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

# How many pixels differ between two screenshots in a part of the client area
# given as X Y WIDTH HEIGHT.
differing_pixels() {
    local first=$1 second=$2 x=$3 y=$4 w=$5 h=$6 crop count
    crop="${w}x${h}+$((ORIGIN_X + x))+$((ORIGIN_Y + y))"
    convert "$first" -crop "$crop" +repage "$WORK/crop-a.png" || fail "cannot crop $first"
    convert "$second" -crop "$crop" +repage "$WORK/crop-b.png" || fail "cannot crop $second"
    # compare prints the count on stderr and exits 1 when the images differ.
    count=$(compare -metric AE "$WORK/crop-a.png" "$WORK/crop-b.png" null: 2>&1 || true)
    [[ "$count" =~ ^[0-9]+$ ]] || fail "cannot compare $first and $second: $count"
    echo "$count"
}

# --- The game's window ---------------------------------------------------------------

# The window opens maximized; its client area starts at ORIGIN_X, ORIGIN_Y.
# Arguments go to the game's command line.
open_main_window() {
    start_game "$ASSETS" "$@"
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

# Button1 holds the focus: three Tabs reach the interval box, which gets 20 ms;
# three Shift+Tabs go back to "&Valmis!".
set_interval_20_from_button1() {
    xdotool key Tab Tab Tab ctrl+a
    xdotool type --delay 30 20
    xdotool key shift+Tab shift+Tab shift+Tab
    sleep 0.2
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
