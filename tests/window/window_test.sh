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
#   pause              P during play freezes the field (two screenshots several
#                      ticks apart are equal) and says so in the caption; P again
#                      lets the worm move on; closed while paused by Pause, the
#                      program ends with exit code 0
#   pause-other-program
#                      another program's window taking the focus pauses the game;
#                      coming back is not enough, P goes on
#   own-box-plays-on   an error box of the game's own during play (the fireball's
#                      sprite is missing) pauses nothing: the worm moves on
#   zoom               --zoom 2 shows the starting field and the lines around it
#                      at twice the size, each pixel an exact 2 x 2 block of the
#                      same at --zoom 1; closed, the program ends with exit code 0
#   screenshots        saves editor.png and play.png into OUTPUT_FOLDER
#   pause-screenshots  saves first-steps.png (the editor) and paused.png into
#                      OUTPUT_FOLDER
#   demo               once the solver has found a route, Ctrl+R plays it: the
#                      caption says so, the border shows and the worm moves; it
#                      ends in the editor with the field as before and no box
#                      window; Escape ends the next one at once. With
#                      OUTPUT_FOLDER, saves solver-line.png and demo.png there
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

# --- The solver's route, watched ----------------------------------------------------

DEMO_CAPTION="Kiemurala – esittely. Lopeta painamalla Esc."

# The game's shown windows: only the main one, no box.
expect_no_box() {
    local shown
    shown=$(xdotool search --onlyvisible --pid "$GAME_PID" 2> /dev/null | grep -cvx "$MAIN" || true)
    [ "$shown" -eq 0 ] || fail "$1: $shown more window(s) shown: $(for w in $(xdotool search --onlyvisible --pid "$GAME_PID"); do title_of "$w"; done | tr '\n' '|')"
}

scenario_demo() {
    start_display
    open_main_window
    set_interval_20_from_button1
    # The solver answers after a pause in editing; until then Ctrl+R plays nothing.
    local tries=0
    until [ "$(title_of "$MAIN")" = "$DEMO_CAPTION" ]; do
        [ $((tries += 1)) -le 60 ] || fail "Ctrl+R started no demonstration: \"$(title_of "$MAIN")\""
        # The editor as it stands, just before the demonstration starts.
        screenshot "$WORK/editor.png"
        xdotool key ctrl+r
        sleep 0.25
    done
    note "Ctrl+R started a demonstration after $tries tries"
    screenshot "$WORK/demo-a.png"
    sleep 0.3
    screenshot "$WORK/demo-b.png"
    expect_client_pixel_not "$WORK/demo-a.png" 10 200 "$(client_pixel "$WORK/editor.png" 10 200)" "the field border during the demonstration"
    local moved
    # shellcheck disable=SC2086  # FIELD_AREA is four numbers
    moved=$(differing_pixels "$WORK/demo-a.png" "$WORK/demo-b.png" $FIELD_AREA)
    [ "$moved" -gt 0 ] || fail "the worm did not move during the demonstration"
    note "$moved pixels of the field changed in 0.3 s"
    expect_no_box "during the demonstration"
    # Typed keys steer nothing and pause nothing.
    xdotool key 2 p
    [ "$(title_of "$MAIN")" = "$DEMO_CAPTION" ] || fail "a key ended the demonstration: \"$(title_of "$MAIN")\""

    wait_for 60 sh -c "[ \"\$(xdotool getwindowname $MAIN)\" = Kiemurala ]" ||
        fail "the demonstration did not end: \"$(title_of "$MAIN")\""
    sleep 0.3
    expect_no_box "after the demonstration"
    screenshot "$WORK/after.png"
    local changed
    # shellcheck disable=SC2086
    changed=$(differing_pixels "$WORK/editor.png" "$WORK/after.png" $FIELD_AREA)
    [ "$changed" -eq 0 ] || fail "the field is not as before the demonstration: $changed pixels differ"
    expect_client_pixel_not "$WORK/after.png" 293 440 "$(client_pixel "$WORK/after.png" 600 300)" "the Valmis button after the demonstration"
    expect_client_pixel "$WORK/after.png" 10 200 "$(client_pixel "$WORK/after.png" 600 300)" "no field border after the demonstration"
    note "the demonstration ended in the editor, the field as before, no box"

    # The next one ends at Escape.
    xdotool key ctrl+r
    wait_for 5 sh -c "[ \"\$(xdotool getwindowname $MAIN)\" = \"$DEMO_CAPTION\" ]" || fail "Ctrl+R again started nothing"
    sleep 0.2
    xdotool key Escape
    wait_for 2 sh -c "[ \"\$(xdotool getwindowname $MAIN)\" = Kiemurala ]" || fail "Escape did not end the demonstration"
    expect_no_box "after Escape"
    if [ -n "$OUTPUT" ]; then
        mkdir -p "$OUTPUT"
        cp "$WORK/editor.png" "$OUTPUT/solver-line.png"
        cp "$WORK/demo-b.png" "$OUTPUT/demo.png"
    fi
    xdotool key alt+F4
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "closed, the program ended with exit code $GAME_EXIT"
}

# --- Pause ---------------------------------------------------------------------------

PAUSED_CAPTION="Kiemurala – peli on tauolla. Jatka painamalla P."

wait_for_caption() {
    local wanted=$1 what=$2
    wait_for 5 sh -c "[ \"\$(xdotool getwindowname $MAIN)\" = \"$wanted\" ]" ||
        fail "$what: the caption is \"$(title_of "$MAIN")\""
}

# Two screenshots $1 seconds apart, of the field only: how many pixels differ.
field_change_over() {
    local seconds=$1 name=$2
    screenshot "$WORK/$name-a.png"
    sleep "$seconds"
    screenshot "$WORK/$name-b.png"
    # shellcheck disable=SC2086  # FIELD_AREA is four numbers
    differing_pixels "$WORK/$name-a.png" "$WORK/$name-b.png" $FIELD_AREA
}

expect_frozen() {
    local changed
    # Five movement ticks of 200 ms and three fireball ticks.
    changed=$(field_change_over 1 "$1")
    [ "$changed" = 0 ] || fail "$2: $changed pixels of the field changed while paused"
}

expect_moving() {
    local changed
    changed=$(field_change_over 0.6 "$1")
    [ "$changed" != 0 ] || fail "$2: the field stood still"
}

# Play at the usual 200 ms; the worm needs 12.6 s to reach the right border.
start_play_at_200() {
    open_main_window
    screenshot "$WORK/start.png"
    check_starting_field "$WORK/start.png"
    start_play_with_enter "$WORK/play.png"
    sleep 0.5
}

scenario_pause() {
    start_display
    start_play_at_200
    xdotool key p
    wait_for_caption "$PAUSED_CAPTION" "after P"
    expect_frozen paused "P"
    # Steering while paused does nothing, not even later.
    xdotool key 2
    expect_frozen still-paused "a steering key while paused"
    note "P froze the field and the caption says so"

    xdotool key P
    wait_for_caption Kiemurala "after P again"
    expect_moving going-on "P again"
    screenshot "$WORK/row.png"
    # Still on its row (y 20): the 2 typed while paused never turned it, so the
    # field below that row is as it was at the start (inside the border of play).
    [ "$(differing_pixels "$WORK/start.png" "$WORK/row.png" 12 30 656 378)" = 0 ] ||
        fail "the worm turned down after a 2 typed while paused"
    note "P again: the worm moves on"

    xdotool key Pause
    wait_for_caption "$PAUSED_CAPTION" "after Pause"
    expect_frozen pause-key "the Pause key"
    xdotool key alt+F4
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "closed while paused, the game ended with exit code $GAME_EXIT"
    note "closed while paused: exit code 0"
}

scenario_pause_other_program() {
    start_display
    start_play_at_200
    xmessage -name toinen -title Toinen "toinen ohjelma" > "$WORK/xmessage.log" 2>&1 &
    local other_pid=$! other
    wait_for_window Toinen
    other=$FOUND
    xdotool windowactivate --sync "$other"
    wait_for_caption "$PAUSED_CAPTION" "with another program active"
    expect_frozen other-active "another program active"
    note "another program's window paused the game"

    xdotool windowactivate --sync "$MAIN"
    sleep 0.3
    expect_frozen back "back in the game's window"
    [ "$(title_of "$MAIN")" = "$PAUSED_CAPTION" ] || fail "coming back changed the caption: $(title_of "$MAIN")"
    xdotool key p
    wait_for_caption Kiemurala "after P"
    expect_moving going-on "P after coming back"
    note "coming back kept the pause; P went on"
    kill "$other_pid" 2> /dev/null || true
    wait "$other_pid" 2> /dev/null || true
    xdotool key alt+F4
    wait_for_game_exit
}

scenario_own_box_plays_on() {
    start_display
    mkdir "$WORK/assets"
    cp -R "$ASSETS"/. "$WORK/assets/"
    rm "$WORK/assets/tulipallo10x10.bmp"
    ASSETS=$WORK/assets
    start_play_at_200
    xdotool key 0
    wait_for_window Kiemurala
    local box=
    for id in $(xdotool search --onlyvisible --name '^Kiemurala$'); do [ "$id" = "$MAIN" ] || box=$id; done
    [ -n "$box" ] || fail "no error box for the missing fireball sprite"
    xdotool windowactivate --sync "$box"
    expect_moving under-box "under the game's own error box"
    [ "$(title_of "$MAIN")" = Kiemurala ] || fail "the error box changed the caption: $(title_of "$MAIN")"
    xdotool key Return
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $MAIN ]" || fail "the main window did not become active again"
    expect_moving after-box "after the error box"
    [ "$(title_of "$MAIN")" = Kiemurala ] || fail "the caption after the box: $(title_of "$MAIN")"
    note "the game's own box paused nothing"
    xdotool key alt+F4
    wait_for_game_exit
}

# --- Zoom ----------------------------------------------------------------------------

scenario_zoom() {
    # Room for the whole layout at twice the size (lib.sh's start_display reads these).
    # shellcheck disable=SC2034
    SCREEN_WIDTH=1600
    # shellcheck disable=SC2034
    SCREEN_HEIGHT=1200
    start_display
    open_main_window
    screenshot "$WORK/zoom1.png"
    check_starting_field "$WORK/zoom1.png"
    # The field's cells and the raised lines around them: x 8 to 672, y 8 to 411.
    convert "$WORK/zoom1.png" -crop "665x404+$((ORIGIN_X + 8))+$((ORIGIN_Y + 8))" +repage \
        -sample 200% "$WORK/field-doubled.png" || fail "cannot crop the field"
    xdotool key alt+F4
    wait_for_game_exit

    open_main_window --zoom 2
    screenshot "$WORK/zoom2.png"
    convert "$WORK/zoom2.png" -crop "1330x808+$((ORIGIN_X + 16))+$((ORIGIN_Y + 16))" +repage \
        "$WORK/field-zoomed.png" || fail "cannot crop the zoomed field"
    [ -z "$OUTPUT" ] || cp "$WORK"/zoom*.png "$WORK"/field-*.png "$OUTPUT"/
    local differing
    differing=$(compare -metric AE "$WORK/field-doubled.png" "$WORK/field-zoomed.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "the zoomed field differs from the field at --zoom 1 doubled in $differing pixels"
    # Each controls' place doubled: "Valmis!" at (256, 424) is now at (512, 848).
    expect_client_pixel_not "$WORK/zoom2.png" $((2 * 293)) $((2 * 440)) "$BACKGROUND" "the Valmis button, doubled"
    note "--zoom 2: the starting field at twice the size, pixel for pixel"
    xdotool key alt+F4
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "the zoomed game ended with exit code $GAME_EXIT"
}

scenario_pause_screenshots() {
    [ -n "$OUTPUT" ] || fail "screenshots need an output folder"
    mkdir -p "$OUTPUT"
    start_display
    open_main_window
    screenshot "$OUTPUT/first-steps.png"
    xdotool key Return
    sleep 2.1
    xdotool key 2
    sleep 0.6
    xdotool key 0 p
    sleep 0.3
    screenshot "$OUTPUT/paused.png"
    xdotool key alt+F4
    wait_for_game_exit
    note "saved $OUTPUT/first-steps.png and $OUTPUT/paused.png"
}

case "$SCENARIO" in
    start-play-die) scenario_start_play_die ;;
    retry-plays-again) scenario_retry_plays_again ;;
    stroke-undo-game) scenario_stroke_undo_game ;;
    missing-sound) scenario_missing_sound ;;
    pause) scenario_pause ;;
    pause-other-program) scenario_pause_other_program ;;
    own-box-plays-on) scenario_own_box_plays_on ;;
    zoom) scenario_zoom ;;
    screenshots) scenario_screenshots ;;
    pause-screenshots) scenario_pause_screenshots ;;
    demo) scenario_demo ;;
    *) fail "unknown scenario" ;;
esac
