#!/bin/bash
# The game started from a command line under Xvfb with openbox: installed into
# a prefix far from the source tree, and given a field file to load.
#
#   command_line_test.sh BUILD_DIR SOURCE_DIR SCENARIO
#
# Scenarios:
#   installed       the build installed into a prefix that is then moved away,
#                   run without KIEMURALA_ASSETS: the starting field is on screen;
#                   run again with an installed sample field, that field is on
#                   screen. Traced, neither run touches the source tree.
#   field-settings  a field file given on the command line brings its settings:
#                   a win length of 4 wins after the first apple
#   bad-field       a file that cannot be opened shows the error box over the
#                   window, as its child, and Enter closes it; then the starting
#                   field is there and Enter plays
set -euo pipefail

BUILD=${1:?the build folder}
SOURCE=${2:?the source folder}
SCENARIO=${3:?a scenario}
GAME=$BUILD/app/kiemurala
ASSETS=$SOURCE/assets

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert cmake strace
[ -x "$GAME" ] || fail "no game program at $GAME"
make_work_folder kiemurala-command-line

# A few pixels of the starting field, each at a known offset in its picture.
check_starting_field() {
    local shot=$1
    expect_client_pixel "$shot" 43 21 FF0000 "the head's red (40, 20)"
    expect_client_pixel "$shot" 132 81 C0C0C0 "a block's silver (130, 80)"
    expect_client_pixel "$shot" 151 81 E17804 "a brick's orange (150, 80)"
    expect_client_pixel "$shot" 241 162 0000FF "a man's blue arm (240, 160)"
}

close_and_expect_exit_0() {
    xdotool windowactivate --sync "$MAIN"
    xdotool key alt+F4
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "the game ended with exit code $GAME_EXIT"
}

# Every file the traced game named; none may lie in the source tree.
expect_no_source_files() {
    local trace=$1 source_real
    source_real=$(cd "$SOURCE" && pwd -P)
    [ -s "$trace" ] || fail "no trace was written"
    ! grep -F -e "\"$SOURCE/" -e "\"$source_real/" "$trace" > "$WORK/source-files" ||
        fail "the installed game opened files of the source tree: $(head -n 5 "$WORK/source-files")"
}

scenario_installed() {
    cmake --install "$BUILD" --prefix "$WORK/stage" > "$WORK/install.log" || fail "cmake --install failed"
    # Moved after installing: nothing of where it was installed may be built in either.
    mkdir "$WORK/elsewhere"
    mv "$WORK/stage" "$WORK/elsewhere/prefix"
    local prefix=$WORK/elsewhere/prefix
    GAME=$prefix/bin/kiemurala
    ASSETS=
    start_display

    GAME_WRAPPER=(strace -f -qq -e trace=%file -o "$WORK/start.trace")
    open_main_window
    screenshot "$WORK/start.png"
    check_starting_field "$WORK/start.png"
    close_and_expect_exit_0
    expect_no_source_files "$WORK/start.trace"
    grep -q -F "\"$prefix/share/kiemurala/Omena.wav\"" "$WORK/start.trace" ||
        fail "the installed game did not read its installed sound cues"
    note "the installed game starts with its installed assets"

    GAME_WRAPPER=(strace -f -qq -e trace=%file -o "$WORK/sample.trace")
    open_main_window "$prefix/share/kiemurala/tallennukset/esimerkki-puutarha.kmu"
    sleep 0.5
    screenshot "$WORK/sample.png"
    # The garden's first apple at (30, 30) and its first block at (60, 60); the worm stays.
    expect_client_pixel "$WORK/sample.png" 36 30 008000 "the garden's apple leaf (30, 30)"
    expect_client_pixel "$WORK/sample.png" 62 61 C0C0C0 "the garden's block (60, 60)"
    expect_client_pixel "$WORK/sample.png" 43 21 FF0000 "the worm's head (40, 20)"
    expect_client_pixel_not "$WORK/sample.png" 151 81 E17804 "the starting field's brick is gone (150, 80)"
    [ -z "$(other_window_named Kiemurala)" ] || fail "a box opened over the loaded field"
    close_and_expect_exit_0
    expect_no_source_files "$WORK/sample.trace"
    note "an installed sample field loads from the command line"
}

# A shown window titled exactly $1 other than the main window.
other_window_named() {
    xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | grep -v -x "$MAIN" | head -n 1 || true
}

# One apple two cells ahead of the worm's head, a win length of 4 and 20 ms a tick.
write_quick_win_field() {
    awk 'BEGIN { for (i = 0; i < 2640; i++) printf "%s\r\n", (i == 5 * 40 + 1 ? "2" : ""); printf "4\r\n20\r\n" }' > "$1"
}

scenario_field_settings() {
    write_quick_win_field "$WORK/voitto.kmu"
    start_display
    open_main_window "$WORK/voitto.kmu"
    sleep 0.5
    screenshot "$WORK/loaded.png"
    expect_client_pixel "$WORK/loaded.png" 66 20 008000 "the loaded apple's leaf (60, 20)"
    expect_client_pixel_not "$WORK/loaded.png" 132 81 C0C0C0 "the starting field's block is gone (130, 80)"
    # "&Valmis!" holds the focus: Enter plays with the loaded win length.
    xdotool key Return
    wait_for 10 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Kiemurala\$' | grep -v -x $MAIN)\" ]" ||
        fail "the game was not won with the loaded win length"
    screenshot "$WORK/won.png"
    expect_client_pixel "$WORK/won.png" 600 300 800080 "the window is purple after the win"
    note "the loaded win length won the game"
}

# The main window and the error box share the application's title: the main
# window is the one as wide as the screen. The box opens over the active
# window as its child and takes the keyboard at once: Enter, typed without
# choosing a window, closes it.
scenario_bad_field() {
    start_display
    start_game "$ASSETS" "$WORK/puuttuu.kmu"
    wait_for 10 sh -c "[ \$(xdotool search --onlyvisible --name '^Kiemurala\$' | wc -l) -ge 2 ]" ||
        fail "no error box for a file that cannot be opened; $(cat "$WORK/game.log")"
    local window box=
    MAIN=
    for window in $(xdotool search --onlyvisible --name '^Kiemurala$'); do
        if xwininfo -id "$window" | grep -q "Width: $SCREEN_WIDTH"; then MAIN=$window; else box=$window; fi
    done
    [ -n "$MAIN" ] && [ -n "$box" ] || fail "cannot tell the main window from the error box"
    read -r ORIGIN_X ORIGIN_Y _ _ <<< "$(client_area "$MAIN")"
    xprop -id "$box" WM_TRANSIENT_FOR | grep -q -i "$(printf '0x%x' "$MAIN")\$" ||
        fail "the error box is not the main window's child: $(xprop -id "$box" WM_TRANSIENT_FOR)"
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $box ]" ||
        fail "the error box is not the active window: $(xdotool getactivewindow)"
    screenshot "$WORK/error.png"
    xdotool key Return
    wait_for 5 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^Kiemurala\$' | grep -v -x $MAIN)\" ]" ||
        fail "Enter did not close the error box"
    game_is_running || fail "the game ended after the error box"
    # The main window is active again, with "&Valmis!" holding the focus: Enter plays.
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $MAIN ]" ||
        fail "the main window is not active after the box: $(xdotool getactivewindow)"
    sleep 0.3
    screenshot "$WORK/after.png"
    check_starting_field "$WORK/after.png"
    local background
    background=$(client_pixel "$WORK/after.png" 600 300)
    xdotool key Return
    sleep 0.3
    screenshot "$WORK/play.png"
    expect_client_pixel_not "$WORK/play.png" 10 200 "$background" "the field border in play mode"
    close_and_expect_exit_0
    note "the error box took Enter and the game went on"
}

case "$SCENARIO" in
    installed) scenario_installed ;;
    field-settings) scenario_field_settings ;;
    bad-field) scenario_bad_field ;;
    *) fail "unknown scenario" ;;
esac
