#!/bin/bash
# The movement tick's pace in the real game, as a player gets it: the game runs
# in a private X server (Xvfb with openbox), plays an empty field that it
# cannot win or lose (win length 2, so every collision is ignored), and writes
# the time of every movement tick (KIEMURALA_TICK_LOG). For each interval it
# prints the median, 99th percentile and largest deviation of the time between
# two ticks from the interval.
#
#   pace.sh GAME ASSETS [TICKS] [INTERVAL_MS...]     (default: 500 ticks at 200 and 60 ms)
#
# PACE_KEEP=FOLDER keeps the tick times there (ticks-MS.log), and a screenshot
# of the last moment (end-MS.png).
#
# The coach searches from the game after every movement tick (ui/CoachFace),
# but on the empty field it proves at the first tick that no win is left and
# searches no more. PACE_FIELD=busy plays a field that keeps it searching
# instead: apples, candy, men, blocks and bricks strewn over it, win length 45,
# and the top-left corner left empty, where the script steers the worm round a
# square (each turn typed right after the tick it follows, as the tick log
# tells), so that the game neither ends nor leaves the coach anything proven.
# PACE_COACH=off runs the game without the coach (KIEMURALA_NO_COACH), to
# compare the two.
#
# The machine's load average is printed with each run: the pace is only as
# good as the processor is free. On a machine busy with other work, PACE_NICE
# (e.g. -10, which needs root) runs the game and its X server at that
# niceness, and PACE_RT=1 at real-time priority (chrt), so that they meet the
# others as they would an idle machine's background.
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
TICKS=${3:-500}
shift 3 2> /dev/null || shift $#
INTERVALS=("$@")
[ ${#INTERVALS[@]} -gt 0 ] || INTERVALS=(200 60)
SCENARIO=pace

# shellcheck source=../../tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/window/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo awk sort
[ -x "$GAME" ] || fail "no game program at $GAME"
make_work_folder kiemurala-pace

# An empty field with a win length of 2 and the interval $2.
write_endless_field() {
    awk -v ms="$2" 'BEGIN { for (i = 0; i < 2640; i++) printf "\r\n"; printf "2\r\n%s\r\n", ms }' > "$1"
}

# A field that keeps the coach searching, with the interval $2: food, blocks
# and bricks on 400 cells drawn by a fixed sequence (the same on every awk),
# none in columns 1-24 of rows 1-24, where steer() keeps the worm.
write_busy_field() {
    awk -v ms="$2" 'BEGIN {
        x = 7
        for (i = 0; i < 400; i++) {
            x = (x * 16807) % 2147483647; column = 2 + x % 64
            x = (x * 16807) % 2147483647; row = 2 + x % 38
            x = (x * 16807) % 2147483647; code = substr("2222234778", 1 + x % 10, 1)
            if (column > 24 || row > 24) cell[(column - 1) * 40 + row - 1] = code
        }
        for (i = 0; i < 2640; i++) printf "%s\r\n", cell[i]
        printf "45\r\n%s\r\n", ms
    }' > "$1"
}

# Waits for tick $3 in the tick log $1 (interval $2 ms), steering the worm round
# a square of 8 cells a side, columns and rows 7 to 15: down after the third
# tick, right after the sixteenth, then a turn every eighth tick. A turn typed a
# tick late stretches one side and shortens the next, and the square stays
# where it is; one typed so late that the next is due at once waits two ticks
# more, for a second turn in one interval would be lost.
steer() {
    local log=$1 ms=$2 last=$3 ticks=0 at=3 key=2
    local -A after=([2]=6 [6]=8 [8]=4 [4]=2)
    local poll deadline=$((SECONDS + last * ms / 1000 + 30))
    poll=$(awk -v ms="$ms" 'BEGIN { printf "%.3f", (ms < 20 ? 5 : ms / 4) / 1000 }')
    exec 4< "$log"
    while [ "$ticks" -le "$last" ]; do
        if read -r _ <&4; then
            ticks=$((ticks + 1))
            [ "$ticks" -ge "$at" ] || continue
            xdotool key "$key"
            key=${after[$key]}
            if [ "$at" -eq 3 ]; then at=16; else at=$((at + 8)); fi
            [ "$at" -gt $((ticks + 2)) ] || at=$((ticks + 2))
        else
            [ "$SECONDS" -lt "$deadline" ] || { exec 4<&-; return 1; }
            sleep "$poll"
        fi
    done
    exec 4<&-
}

# Deviations |gap - interval| in ms from a file of tick times in microseconds.
deviations() {
    awk -v ms="$2" 'NR > 1 { d = ($1 - last) / 1000 - ms; if (d < 0) d = -d; printf "%.3f\n", d } { last = $1 }' "$1" |
        sort -n
}

# The value at a fraction of a sorted list (nearest rank).
rank() {
    awk -v q="$2" '{ v[NR] = $1 } END { i = int(q * NR + 0.999999); if (i < 1) i = 1; if (i > NR) i = NR; print v[i] }' "$1"
}

FIELD=${PACE_FIELD:-endless}
case "$FIELD" in endless | busy) ;; *) fail "PACE_FIELD is endless or busy, not $FIELD" ;; esac
case "${PACE_COACH:-on}" in
    on) ;;
    off) export KIEMURALA_NO_COACH=1 ;;
    *) fail "PACE_COACH is on or off, not $PACE_COACH" ;;
esac

[ -z "${PACE_NICE:-}" ] || GAME_WRAPPER=(nice -n "$PACE_NICE")
[ -z "${PACE_RT:-}" ] || GAME_WRAPPER=(chrt -f 10)
start_display
[ -z "${PACE_NICE:-}" ] || renice -n "$PACE_NICE" -p "$XVFB_PID" "$WM_PID" > /dev/null
[ -z "${PACE_RT:-}" ] || for pid in "$XVFB_PID" "$WM_PID"; do chrt -f -p 10 "$pid"; done
echo "field: $FIELD, coach: ${PACE_COACH:-on}"
printf '%-10s %-7s %-12s %-12s %-12s %-12s %s\n' interval ticks median_ms p99_ms max_ms game_cpu_s \
    "load average (before, after)"
for ms in "${INTERVALS[@]}"; do
    "write_${FIELD}_field" "$WORK/$FIELD-$ms.kmu" "$ms"
    log=$WORK/ticks-$ms.log
    : > "$log"
    load_before=$(cut -d' ' -f1 /proc/loadavg)
    KIEMURALA_TICK_LOG=$log open_main_window "$WORK/$FIELD-$ms.kmu" > /dev/null
    sleep 0.5
    # "&Valmis!" holds the focus.
    xdotool key Return
    if [ "$FIELD" = busy ]; then
        steer "$log" "$ms" "$TICKS" || fail "only $(wc -l < "$log") ticks at $ms ms"
        game_is_running || fail "the game ended at $ms ms: $(cat "$WORK/game.log")"
    else
        wait_for $((TICKS * ms / 1000 + 30)) sh -c "[ \$(wc -l < '$log') -gt $TICKS ]" ||
            fail "only $(wc -l < "$log") ticks at $ms ms"
    fi
    load_after=$(cut -d' ' -f1 /proc/loadavg)
    # The game's processor time, its coach's searches included.
    cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / hz }' "/proc/$GAME_PID/stat")
    [ -z "${PACE_KEEP:-}" ] || screenshot "$PACE_KEEP/end-$ms.png"
    stop "$GAME_PID"
    GAME_PID=
    head -n $((TICKS + 1)) "$log" > "$WORK/first.log"
    deviations "$WORK/first.log" "$ms" > "$WORK/dev-$ms"
    [ -z "${PACE_KEEP:-}" ] || cp "$WORK/first.log" "$PACE_KEEP/ticks-$ms.log"
    printf '%-10s %-7s %-12s %-12s %-12s %-12s %s, %s\n' "$ms ms" "$(wc -l < "$WORK/dev-$ms")" \
        "$(rank "$WORK/dev-$ms" 0.5)" "$(rank "$WORK/dev-$ms" 0.99)" "$(tail -n 1 "$WORK/dev-$ms")" "$cpu" \
        "$load_before" "$load_after"
done
