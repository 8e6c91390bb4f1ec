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
#   stroke-undo-game   a brick stroke dragged across the field fills every cell
#                      on its way and Ctrl+Z takes it back; after a game that
#                      ate an apple, Retry and a cancelled load, Ctrl+Z puts the
#                      field's pixels back as they were before play
#   missing-sound      without Kuolema.wav the program shows "Application Error"
#                      and ends with exit code 1, without opening its window
#   screenshots        saves editor.png and play.png into OUTPUT_FOLDER
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SCENARIO=${3:?a scenario}
OUTPUT=${4:-}

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert compare
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
make_work_folder kiemurala-window

# --- Scenarios -----------------------------------------------------------------------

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

# Client-area coordinates to the screen's.
click_client() {
    xdotool mousemove $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) click 1
}

BRICK_ORANGE=E17804
FIELD_AREA="10 10 660 400"

# A brick's orange one pixel in from the top-left corner of the cell at (x, y).
brick_at() { [ "$(client_pixel "$1" $(($2 + 1)) $(($3 + 1)))" = "$BRICK_ORANGE" ]; }

scenario_stroke_undo_game() {
    start_display
    open_main_window
    screenshot "$WORK/start.png"
    check_starting_field "$WORK/start.png"

    # "Tiili", then one press at (505, 305) and two fast moves with the button down.
    click_client 83 435
    xdotool mousemove $((ORIGIN_X + 505)) $((ORIGIN_Y + 305)) mousedown 1
    xdotool mousemove $((ORIGIN_X + 605)) $((ORIGIN_Y + 345))
    xdotool mousemove $((ORIGIN_X + 605)) $((ORIGIN_Y + 385)) mouseup 1
    sleep 0.3
    screenshot "$WORK/stroke.png"
    local x y hit
    for x in 500 510 520 530 540 550 560 570 580 590 600; do
        hit=
        for y in 300 310 320 330 340; do
            if brick_at "$WORK/stroke.png" "$x" "$y"; then hit=$y; fi
        done
        [ -n "$hit" ] || fail "the stroke left column x $x without a brick"
    done
    for y in 350 360 370 380; do
        brick_at "$WORK/stroke.png" 600 "$y" || fail "the stroke left (600, $y) without a brick"
    done
    [ "$(differing_pixels "$WORK/start.png" "$WORK/stroke.png" 560 424 80 13)" != 0 ] ||
        fail "no \"Kumoa: Ctrl+Z\" after the stroke"
    note "the stroke filled every cell from (500, 300) to (600, 380)"

    xdotool key ctrl+z
    sleep 0.3
    screenshot "$WORK/undone.png"
    local differing
    # shellcheck disable=SC2086  # FIELD_AREA is four numbers
    differing=$(differing_pixels "$WORK/start.png" "$WORK/undone.png" $FIELD_AREA)
    [ "$differing" = 0 ] || fail "after Ctrl+Z $differing pixels of the field differ from the start"
    note "Ctrl+Z took the stroke back"

    # An apple at (60, 20), in the worm's way.
    click_client 19 435
    click_client 65 25
    sleep 0.3
    screenshot "$WORK/before-play.png"
    expect_client_pixel "$WORK/before-play.png" 66 20 008000 "the apple's leaf (60, 20)"

    set_interval_20_from_button1
    start_play_with_enter "$WORK/play.png"
    wait_for_death
    xdotool windowactivate --sync "$BOX"
    xdotool key Return
    wait_for_window Open
    xdotool windowactivate --sync "$FOUND"
    xdotool key Escape
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $MAIN ]" || fail "the main window did not become active again"
    sleep 0.3
    screenshot "$WORK/after-game.png"
    expect_client_pixel_not "$WORK/after-game.png" 66 20 008000 "the eaten apple"

    xdotool key ctrl+z
    sleep 0.3
    screenshot "$WORK/game-undone.png"
    # shellcheck disable=SC2086
    differing=$(differing_pixels "$WORK/before-play.png" "$WORK/game-undone.png" $FIELD_AREA)
    [ "$differing" = 0 ] || fail "after undoing the game $differing pixels of the field differ from before play"
    note "Ctrl+Z put the field back as it was before play"
    [ -z "$OUTPUT" ] || cp "$WORK"/*.png "$OUTPUT"/

    xdotool key alt+F4
    wait_for_game_exit
}

scenario_missing_sound() {
    start_display
    mkdir "$WORK/assets"
    cp -R "$ASSETS"/. "$WORK/assets/"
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
    stroke-undo-game) scenario_stroke_undo_game ;;
    missing-sound) scenario_missing_sound ;;
    screenshots) scenario_screenshots ;;
    *) fail "unknown scenario" ;;
esac
