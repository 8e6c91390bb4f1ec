#!/bin/bash
# Hears the real game's sound cues. The game plays into a private PulseAudio
# server whose only output is a null sink; everything that reaches that sink is
# recorded from its monitor with parec, and sox measures stretches of the
# recording between marks set around each action. The game runs in a private X
# server with openbox and is driven with xdotool, as in window_test.sh.
#
#   sound_test.sh GAME ASSETS SCENARIO
#
# Scenarios:
#   shot-sounds       a quiet second in editor mode and the start of play are
#                     silent; "0" fires and the shot cue is heard; it ends, and
#                     the next "0" is heard again
#   cues-off-silent   "Äänet" unchecked with the keyboard (four Tabs from
#                     "&Valmis!", then space): Alt+V starts play at 20 ms a tick,
#                     "0" fires and the worm dies at the border, all in silence
#   cues-on-again     the same keys with "Äänet" unchecked and checked again: the
#                     shot is heard, so the silence above comes from the switch
#   death-sounds      at 20 ms a tick the worm runs silently to the right border,
#                     and its death is heard while the new-game question is open;
#                     the game goes on until Escape ends it with exit code 0
#   many-shots        eight shots in a row, half a second apart: each is heard
#   no-server         no sound server, first at the socket PULSE_SERVER names and
#                     then without PULSE_SERVER: the game plays and shoots in
#                     silence, shows nothing but its window, and prints at most
#                     one line, which says that the cues cannot be heard
#   quick-close       20 starts in one X server, each closed with Alt+F4 at once
#                     or a moment after its window shows, while its cues may
#                     still be on their way to the server: each ends within 5 s
#                     with exit code 0
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SCENARIO=${3:?a scenario}

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo import convert pulseaudio pactl parec sox
[ -x "$GAME" ] || fail "no game program at $GAME"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
make_work_folder kiemurala-sound

SINK=kiemurala
RATE=44100
BYTES_PER_FRAME=4  # 16-bit stereo
# A stretch is silent when no sample strays from zero, and a cue is heard when
# its peak and its loudness over the stretch stand well clear of silence (the
# cues themselves peak above 0.5).
SILENT_MAX=0.002
HEARD_MAX=0.1
HEARD_RMS=0.01

PULSE_PID=
PAREC_PID=
stop_sound() {
    stop "$PAREC_PID"
    stop "$PULSE_PID"
}
EXTRA_CLEANUP=stop_sound

# --- The sound server ----------------------------------------------------------------

# pactl and parec talk to the private server only, and keep their settings here.
# A command run through this prefix keeps the process id of the background job.
PULSE_CLIENT=(env -u DISPLAY HOME="$WORK/pulse-home" XDG_CONFIG_HOME="$WORK/pulse-home/config"
    XDG_RUNTIME_DIR="$WORK/pulse-runtime" PULSE_SERVER="unix:$WORK/pulse.sock")

start_sound_server() {
    mkdir -p "$WORK/pulse-home" "$WORK/pulse-runtime"
    chmod 700 "$WORK/pulse-runtime"
    # No configuration files (-n): a null sink and a socket of our own are all
    # there is. No display or session bus either, so nothing else is started.
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$WORK/pulse-home" \
        XDG_CONFIG_HOME="$WORK/pulse-home/config" XDG_RUNTIME_DIR="$WORK/pulse-runtime" \
        pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
        --load="module-null-sink sink_name=$SINK" \
        --load="module-native-protocol-unix socket=$WORK/pulse.sock" \
        > "$WORK/pulse.log" 2>&1 &
    PULSE_PID=$!
    wait_for 10 "${PULSE_CLIENT[@]}" pactl info > /dev/null 2>&1 ||
        fail "the sound server did not start: $(cat "$WORK/pulse.log")"
    "${PULSE_CLIENT[@]}" pactl set-default-sink "$SINK" || fail "cannot make $SINK the default sink"
    [ "$("${PULSE_CLIENT[@]}" pactl get-default-sink)" = "$SINK" ] || fail "the default sink is not $SINK"
    GAME_PULSE_SERVER="unix:$WORK/pulse.sock"
    note "sound server on $GAME_PULSE_SERVER with the null sink $SINK"
}

# --- The recording -------------------------------------------------------------------

REC="$WORK/rec.raw"

# Records the sink's monitor until the end of the scenario, once samples flow.
start_recording() {
    "${PULSE_CLIENT[@]}" parec -d "$SINK.monitor" --raw --format=s16le --rate=$RATE --channels=2 \
        --latency-msec=20 > "$REC" 2> "$WORK/parec.log" &
    PAREC_PID=$!
    wait_for 10 test -s "$REC" || fail "nothing is recorded from $SINK.monitor: $(cat "$WORK/parec.log")"
}

# The number of frames recorded so far.
recorded_frames() { echo $(($(stat -c %s "$REC") / BYTES_PER_FRAME)); }

# Sets MARK to the frames recorded so far: what comes after it was played later.
mark() { MARK=$(recorded_frames); }

# Waits until $2 seconds of sound have been recorded after frame $1. The clock
# is the recording's own, so a busy machine only makes the wait longer.
wait_for_recorded() {
    local from=$1 seconds=$2 frames
    frames=$(awk -v s="$seconds" -v r=$RATE 'BEGIN { printf "%d", s * r }')
    wait_for 20 sh -c "[ \$((\$(stat -c %s '$REC') / $BYTES_PER_FRAME)) -ge $((from + frames)) ]" ||
        fail "the recording stopped growing at $(recorded_frames) frames; $(cat "$WORK/parec.log")"
}

# "MAX RMS" of frames $1 (included) to $2 (excluded) of the recording.
measure() {
    local from=$1 to=$2
    [ "$to" -gt "$from" ] || fail "an empty stretch of the recording: $from to $to"
    sox -t raw -r $RATE -e signed -b 16 -c 2 "$REC" -n trim "${from}s" "$((to - from))s" stat 2>&1 |
        awk '/^Maximum amplitude:/ { max = $3 } /^RMS +amplitude:/ { rms = $3 } END { print max, rms }'
}

seconds_of() { awk -v f="$1" -v r=$RATE 'BEGIN { printf "%.2f", f / r }'; }

# Asserts that frames $2 to $3 are silent; $1 names the stretch.
expect_silent() {
    local what=$1 from=$2 to=$3 max rms
    read -r max rms <<< "$(measure "$from" "$to")"
    note "$what: $(seconds_of $((to - from))) s, maximum amplitude $max, RMS amplitude $rms"
    awk -v m="$max" -v limit=$SILENT_MAX 'BEGIN { exit !(m != "" && m < limit) }' ||
        fail "$what should be silent, but its maximum amplitude is $max (RMS $rms; silent means below $SILENT_MAX)"
}

# Asserts that a cue is heard in frames $2 to $3; $1 names the stretch.
expect_heard() {
    local what=$1 from=$2 to=$3 max rms
    read -r max rms <<< "$(measure "$from" "$to")"
    note "$what: $(seconds_of $((to - from))) s, maximum amplitude $max, RMS amplitude $rms"
    awk -v m="$max" -v r="$rms" -v lm=$HEARD_MAX -v lr=$HEARD_RMS 'BEGIN { exit !(m != "" && m >= lm && r >= lr) }' ||
        fail "$what should be heard, but its maximum amplitude is $max and its RMS amplitude $rms (heard means at least $HEARD_MAX and $HEARD_RMS); game log: $(cat "$WORK/game.log")"
}

# --- Keys ----------------------------------------------------------------------------

# "&Valmis!" holds the focus: four Tabs reach "Äänet", and space switches it.
toggle_cues_from_button1() {
    local times=$1 i
    xdotool key Tab Tab Tab Tab
    for ((i = 0; i < times; i++)); do xdotool key space; done
    sleep 0.2
}

# Closes the window with Alt+F4 during play; the program ends with exit code 0.
close_and_expect_exit_0() {
    xdotool key alt+F4
    wait_for_game_exit
    [ "$GAME_EXIT" -eq 0 ] || fail "closing the window ended the game with exit code $GAME_EXIT"
    note "closing the window ended the game with exit code 0"
}

# Checks that the window shows the field border of play mode.
expect_play_mode() {
    local shot=$1
    screenshot "$shot"
    [ "$(title_of "$MAIN")" = Kiemurala ] || fail "the game ended at once: $(title_of "$MAIN")"
    # The border's dark line at the field's left edge; the window's own colour is elsewhere.
    local background
    background=$(client_pixel "$shot" 1000 700)
    expect_client_pixel_not "$shot" 10 200 "$background" "the field border in play mode"
}

# --- Scenarios -----------------------------------------------------------------------

scenario_shot_sounds() {
    start_sound_server
    start_display
    open_main_window
    start_recording
    mark
    local editor_from=$MARK
    wait_for_recorded "$editor_from" 1.0
    mark
    local editor_to=$MARK
    xdotool key Return
    sleep 0.3
    expect_play_mode "$WORK/play.png"
    mark
    local shot_from=$MARK
    xdotool key 0
    wait_for_recorded "$shot_from" 1.0
    mark
    local shot_to=$MARK
    # The cue has played to its end: it does not go on by itself, and the next
    # "0" plays it again from its beginning.
    wait_for_recorded "$shot_to" 0.5
    mark
    local again_from=$MARK
    xdotool key 0
    wait_for_recorded "$again_from" 1.0
    mark
    local again_to=$MARK
    expect_silent "a second in editor mode" "$editor_from" "$editor_to"
    expect_silent "the start of play, before \"0\"" "$editor_to" "$shot_from"
    expect_heard "the shot after \"0\"" "$shot_from" "$shot_to"
    expect_silent "half a second after the shot" "$shot_to" "$again_from"
    expect_heard "the next shot after \"0\" again" "$again_from" "$again_to"
    close_and_expect_exit_0
}

scenario_cues_off_silent() {
    start_sound_server
    start_display
    open_main_window
    set_interval_20_from_button1
    toggle_cues_from_button1 1
    start_recording
    mark
    local from=$MARK
    xdotool key alt+v
    sleep 0.2
    xdotool key 0
    wait_for_death
    mark
    wait_for_recorded "$MARK" 1.0
    mark
    expect_silent "play with \"Äänet\" off: the shot, the death and a second after it" "$from" "$MARK"
    answer_escape_and_expect_exit_0
}

scenario_cues_on_again() {
    start_sound_server
    start_display
    open_main_window
    toggle_cues_from_button1 2
    start_recording
    mark
    local from=$MARK
    xdotool key alt+v
    sleep 0.3
    expect_play_mode "$WORK/play.png"
    mark
    local shot_from=$MARK
    xdotool key 0
    wait_for_recorded "$shot_from" 1.0
    mark
    expect_silent "the start of play, before \"0\"" "$from" "$shot_from"
    expect_heard "the shot with \"Äänet\" on again" "$shot_from" "$MARK"
    close_and_expect_exit_0
}

scenario_death_sounds() {
    start_sound_server
    start_display
    open_main_window
    set_interval_20_from_button1
    start_recording
    mark
    local editor_from=$MARK
    wait_for_recorded "$editor_from" 0.5
    mark
    local play_from=$MARK
    xdotool key Return
    # 63 ticks of at least 20 ms before the head leaves the field: the first
    # half second of play is the worm running, in silence.
    local running_to=$((play_from + RATE / 2))
    wait_for_death
    mark
    wait_for_recorded "$MARK" 1.0
    mark
    local death_to=$MARK
    game_is_running || fail "the game ended with the new-game question; $(cat "$WORK/game.log")"
    [ -n "$(window_named Warning)" ] || fail "the new-game question closed by itself"
    expect_silent "half a second in editor mode" "$editor_from" "$play_from"
    expect_silent "the first half second of play" "$play_from" "$running_to"
    expect_heard "the death, until a second after the new-game question opened" "$running_to" "$death_to"
    answer_escape_and_expect_exit_0
}

scenario_many_shots() {
    start_sound_server
    start_display
    open_main_window
    start_recording
    xdotool key Return
    sleep 0.3
    expect_play_mode "$WORK/play.png"
    local shot stretches=()
    for shot in 1 2 3 4 5 6 7 8; do
        mark
        local from=$MARK
        xdotool key 0
        wait_for_recorded "$from" 0.5
        mark
        stretches+=("$from $MARK")
    done
    for shot in 1 2 3 4 5 6 7 8; do
        # shellcheck disable=SC2086  # two numbers
        expect_heard "shot $shot of 8" ${stretches[$((shot - 1))]}
    done
    close_and_expect_exit_0
}

scenario_no_server() {
    start_display
    local where
    for where in "a socket that is not there" "no PULSE_SERVER"; do
        [ "$where" = "no PULSE_SERVER" ] && GAME_WRAPPER=(env -u PULSE_SERVER)
        open_main_window
        xdotool key Return
        sleep 0.3
        expect_play_mode "$WORK/play.png"
        xdotool key 0
        sleep 0.3
        xdotool key 0
        sleep 0.5
        local shown
        shown=$(xdotool search --onlyvisible --pid "$GAME_PID" 2> /dev/null | wc -l)
        [ "$shown" -eq 1 ] || fail "$where: the game shows $shown windows, not only its own; game log: $(cat "$WORK/game.log")"
        close_and_expect_exit_0
        local lines
        lines=$(wc -l < "$WORK/game.log")
        [ "$lines" -le 1 ] || fail "$where: the game printed $lines lines: $(cat "$WORK/game.log")"
        if [ "$lines" -eq 1 ]; then
            grep -q "äänipalvelimeen" "$WORK/game.log" || fail "$where: the game printed: $(cat "$WORK/game.log")"
        fi
        note "$where: silent, no box, printed: $(cat "$WORK/game.log")"
    done
    GAME_WRAPPER=()
}

# Closes the window and waits up to 5 s for the program to end. A close that
# came before the window had the focus is sent again.
close_within_5_seconds() {
    local cycle=$1 window=$2 deadline=$((SECONDS + 5))
    xdotool windowactivate --sync "$window" key alt+F4 2> /dev/null || true
    while kill -0 "$GAME_PID" 2> /dev/null; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "start $cycle: the game did not end within 5 s of its close; $(cat "$WORK/game.log")"
        sleep 0.25
        if [ -n "$(window_named Kiemurala)" ]; then
            xdotool windowactivate --sync "$window" key alt+F4 2> /dev/null || true
        fi
    done
    GAME_EXIT=0
    wait "$GAME_PID" || GAME_EXIT=$?
    GAME_PID=
    [ "$GAME_EXIT" -eq 0 ] || fail "start $cycle: closing ended the game with exit code $GAME_EXIT"
}

scenario_quick_close() {
    start_sound_server
    start_display
    local cycle
    for cycle in $(seq 1 20); do
        start_game "$ASSETS"
        wait_for_window Kiemurala
        # At once, or up to 200 ms later: the cues reach the server in those first moments.
        sleep "$(printf "0.%02d" $((cycle % 5 * 5)))"
        close_within_5_seconds "$cycle" "$FOUND"
    done
    note "20 quick starts and closes, each ended within 5 s with exit code 0"
}

case "$SCENARIO" in
    quick-close) scenario_quick_close ;;
    shot-sounds) scenario_shot_sounds ;;
    many-shots) scenario_many_shots ;;
    no-server) scenario_no_server ;;
    cues-off-silent) scenario_cues_off_silent ;;
    cues-on-again) scenario_cues_on_again ;;
    death-sounds) scenario_death_sounds ;;
    *) fail "unknown scenario" ;;
esac
