#!/bin/bash
# The player's manual in the real game under Xvfb with openbox, as a player
# opens it: F1 in the editor shows a window titled as the manual, over the
# game's, with its text and pictures drawn; Escape closes it and the game's
# window is the active one again, still the editor. With the manual open,
# closing the game's window still ends the program.
#
#   manual_test.sh BUILD_DIR SOURCE_DIR SCENARIO [OUTPUT_FOLDER]
#
# Scenarios:
#   build-tree  the game of the build tree, which finds the manual in docs/ beside it
#   installed   the build installed into a prefix that is then moved away, run
#               without KIEMURALA_ASSETS: the manual comes from the prefix's
#               share/help/C/kiemurala, and nothing of the source tree is read
#
# With OUTPUT_FOLDER, the screenshot with the manual open is saved there as manual.png.
set -euo pipefail

BUILD=${1:?the build folder}
SOURCE=${2:?the source folder}
SCENARIO=${3:?a scenario}
OUTPUT=${4:-}
GAME=$BUILD/app/kiemurala
ASSETS=$SOURCE/assets
MANUAL_TITLE="Kiemurala – käyttöohje"

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert compare cmake strace
[ -x "$GAME" ] || fail "no game program at $GAME"
make_work_folder kiemurala-manual
# The desktop's language is C: the manual is the Finnish one. Nothing points the
# game at a manual but where it lies.
unset LANGUAGE LC_ALL LC_MESSAGES KIEMURALA_MANUAL
export LANG=C.UTF-8

# How many pixels differ between two screenshots in a part of the screen given as X Y WIDTH HEIGHT.
differing_on_screen() {
    local count
    convert "$1" -crop "${5}x${6}+${3}+${4}" +repage "$WORK/screen-a.png" || fail "cannot crop $1"
    convert "$2" -crop "${5}x${6}+${3}+${4}" +repage "$WORK/screen-b.png" || fail "cannot crop $2"
    count=$(compare -metric AE "$WORK/screen-a.png" "$WORK/screen-b.png" null: 2>&1 || true)
    [[ "$count" =~ ^[0-9]+$ ]] || fail "cannot compare $1 and $2: $count"
    echo "$count"
}

# How many colours a part of a screenshot holds, given as X Y WIDTH HEIGHT.
colours_in() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -unique-colors -format '%w' info:
}

# F1 in the editor opens the manual over the game's window, and Escape closes it.
open_and_close_the_manual() {
    screenshot "$WORK/before.png"
    xdotool key F1
    wait_for_window "$MANUAL_TITLE"
    local manual=$FOUND x y w h
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $manual ]" ||
        fail "the manual is not the active window: $(xdotool getactivewindow)"
    [ "$manual" != "$MAIN" ] || fail "the manual is the game's own window"
    read -r x y w h <<< "$(client_area "$manual")"
    note "manual at $x, $y, $w x $h"
    [ "$w" -ge 600 ] && [ "$h" -ge 400 ] || fail "the manual is only $w x $h"
    # Its pictures come in as it is drawn.
    sleep 1
    screenshot "$WORK/manual.png"
    [ -z "$OUTPUT" ] || cp "$WORK/manual.png" "$OUTPUT/manual.png"
    local changed colours
    changed=$(differing_on_screen "$WORK/before.png" "$WORK/manual.png" "$x" "$y" "$w" "$h")
    colours=$(colours_in "$WORK/manual.png" "$x" "$y" "$w" "$h")
    note "$changed pixels changed where the manual lies, $colours colours in it"
    [ "$changed" -gt $((w * h / 10)) ] || fail "the manual's window shows nothing: $changed pixels changed"
    [ "$colours" -gt 50 ] || fail "the manual shows too little: $colours colours"
    [ "$(title_of "$MAIN")" = Kiemurala ] || fail "the game's caption is \"$(title_of "$MAIN")\""

    xdotool key Escape
    wait_for 10 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^$MANUAL_TITLE\$' 2> /dev/null)\" ]" ||
        fail "Escape did not close the manual"
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $MAIN ]" ||
        fail "the game's window is not active again: $(xdotool getactivewindow)"
    game_is_running || fail "the game ended"
    # Still the editor, its field untouched: Escape was the manual's.
    sleep 0.3
    screenshot "$WORK/after.png"
    changed=$(differing_pixels "$WORK/before.png" "$WORK/after.png" 0 0 675 537)
    [ "$changed" -eq 0 ] || fail "the game's window changed under the manual: $changed pixels"
    note "F1 opened the manual, Escape closed it, and the editor is as it was"
}

# With the manual open again, closing the game's window ends the program.
close_the_game_with_the_manual_open() {
    xdotool key F1
    wait_for_window "$MANUAL_TITLE"
    xdotool windowactivate --sync "$MAIN"
    xdotool key alt+F4
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "the game ended with exit code $GAME_EXIT"
    note "closing the game's window ended the program, the manual open beside it"
}

scenario_build_tree() {
    start_display
    open_main_window
    open_and_close_the_manual
    close_the_game_with_the_manual_open
}

scenario_installed() {
    cmake --install "$BUILD" --prefix "$WORK/stage" > "$WORK/install.log" || fail "cmake --install failed"
    mkdir "$WORK/elsewhere"
    mv "$WORK/stage" "$WORK/elsewhere/prefix"
    local prefix=$WORK/elsewhere/prefix source_real
    GAME=$prefix/bin/kiemurala
    ASSETS=
    start_display
    GAME_WRAPPER=(strace -f -qq -e trace=%file -o "$WORK/manual.trace")
    open_main_window
    open_and_close_the_manual
    close_the_game_with_the_manual_open
    for file in manual/fi.md play.png; do
        grep -q -F "\"$prefix/share/help/C/kiemurala/$file\"" "$WORK/manual.trace" ||
            fail "the installed game did not read $file of its installed manual"
    done
    source_real=$(cd "$SOURCE" && pwd -P)
    ! grep -F -e "\"$SOURCE/" -e "\"$source_real/" "$WORK/manual.trace" > "$WORK/source-files" ||
        fail "the installed game opened files of the source tree: $(head -n 5 "$WORK/source-files")"
    note "the installed game shows its installed manual"
}

case $SCENARIO in
    build-tree) scenario_build_tree ;;
    installed) scenario_installed ;;
    *) fail "unknown scenario $SCENARIO" ;;
esac
