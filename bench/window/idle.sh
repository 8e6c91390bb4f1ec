#!/bin/bash
# What the idle game costs, as a player's machine pays it: the real game in a
# private X server (Xvfb with openbox), in editor mode on the starting field,
# left alone for SECONDS. It prints the processor time that the game and the X
# server used meanwhile (all their threads, from /proc/PID/task/*/schedstat),
# as a share of one core, and the paint events of the game's widgets in that
# time (KIEMURALA_PAINT_LOG), with the pixels they covered.
#
#   idle.sh GAME ASSETS [SECONDS]     (default 20)
set -euo pipefail

GAME=${1:?the game program}
ASSETS=${2:?the asset folder}
SECONDS_IDLE=${3:-20}
SCENARIO=idle

# shellcheck source=../../tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/window/lib.sh"

require_tools Xvfb openbox xdotool xwininfo xprop xdpyinfo awk
[ -x "$GAME" ] || fail "no game program at $GAME"
make_work_folder kiemurala-idle

# Nanoseconds on a processor of every thread of a process.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}

start_display
KIEMURALA_PAINT_LOG=$WORK/paints.log open_main_window > /dev/null
# Let the first paints and the window manager settle.
sleep 3
load_before=$(cut -d' ' -f1 /proc/loadavg)
painted_before=$(wc -l < "$WORK/paints.log")
game_before=$(cpu_ns "$GAME_PID")
x_before=$(cpu_ns "$XVFB_PID")
sleep "$SECONDS_IDLE"
game_after=$(cpu_ns "$GAME_PID")
x_after=$(cpu_ns "$XVFB_PID")
load_after=$(cut -d' ' -f1 /proc/loadavg)
game_is_running || fail "the game ended"

tail -n +$((painted_before + 1)) "$WORK/paints.log" > "$WORK/idle-paints.log"
share() { awk -v a="$1" -v b="$2" -v s="$SECONDS_IDLE" 'BEGIN { printf "%.3f %%", (b - a) / (s * 1e9) * 100 }'; }
echo "idle for $SECONDS_IDLE s in editor mode (load average $load_before, then $load_after)"
echo "game:     $(share "$game_before" "$game_after") of a core ($(((game_after - game_before) / 1000000)) ms)"
echo "X server: $(share "$x_before" "$x_after") of a core ($(((x_after - x_before) / 1000000)) ms)"
awk '{ n[$2]++; px[$2] += $7 } END { for (w in n) printf "paints:   %-14s %4d events, %d pixels\n", w, n[w], px[w] }' \
    "$WORK/idle-paints.log" | sort -k2
[ -s "$WORK/idle-paints.log" ] || echo "paints:   none"
