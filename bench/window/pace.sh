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
# PACE_KEEP=FOLDER keeps the tick times there (ticks-MS.log).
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

# Deviations |gap - interval| in ms from a file of tick times in microseconds.
deviations() {
    awk -v ms="$2" 'NR > 1 { d = ($1 - last) / 1000 - ms; if (d < 0) d = -d; printf "%.3f\n", d } { last = $1 }' "$1" |
        sort -n
}

# The value at a fraction of a sorted list (nearest rank).
rank() {
    awk -v q="$2" '{ v[NR] = $1 } END { i = int(q * NR + 0.999999); if (i < 1) i = 1; if (i > NR) i = NR; print v[i] }' "$1"
}

[ -z "${PACE_NICE:-}" ] || GAME_WRAPPER=(nice -n "$PACE_NICE")
[ -z "${PACE_RT:-}" ] || GAME_WRAPPER=(chrt -f 10)
start_display
[ -z "${PACE_NICE:-}" ] || renice -n "$PACE_NICE" -p "$XVFB_PID" "$WM_PID" > /dev/null
[ -z "${PACE_RT:-}" ] || for pid in "$XVFB_PID" "$WM_PID"; do chrt -f -p 10 "$pid"; done
printf '%-10s %-7s %-12s %-12s %-12s %s\n' interval ticks median_ms p99_ms max_ms "load average (before, after)"
for ms in "${INTERVALS[@]}"; do
    write_endless_field "$WORK/endless-$ms.kmu" "$ms"
    log=$WORK/ticks-$ms.log
    load_before=$(cut -d' ' -f1 /proc/loadavg)
    KIEMURALA_TICK_LOG=$log open_main_window "$WORK/endless-$ms.kmu" > /dev/null
    sleep 0.5
    # "&Valmis!" holds the focus.
    xdotool key Return
    wait_for $((TICKS * ms / 1000 + 30)) sh -c "[ \$(wc -l < '$log') -gt $TICKS ]" ||
        fail "only $(wc -l < "$log") ticks at $ms ms"
    load_after=$(cut -d' ' -f1 /proc/loadavg)
    stop "$GAME_PID"
    GAME_PID=
    head -n $((TICKS + 1)) "$log" > "$WORK/first.log"
    deviations "$WORK/first.log" "$ms" > "$WORK/dev-$ms"
    [ -z "${PACE_KEEP:-}" ] || cp "$WORK/first.log" "$PACE_KEEP/ticks-$ms.log"
    printf '%-10s %-7s %-12s %-12s %-12s %s, %s\n' "$ms ms" "$(wc -l < "$WORK/dev-$ms")" \
        "$(rank "$WORK/dev-$ms" 0.5)" "$(rank "$WORK/dev-$ms" 0.99)" "$(tail -n 1 "$WORK/dev-$ms")" \
        "$load_before" "$load_after"
done
