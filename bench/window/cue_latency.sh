#!/bin/bash
# How long a sound cue takes from the play call to its first sample at the
# sound server: a private PulseAudio server whose only output is a null sink,
# its monitor recorded with parec (5 ms fragments) into
# kiemurala_cue_latency_bench, which plays the cue through SoundCues PLAYS
# times, a second apart, and times each play. That is done RUNS times, each in
# a new process. Prints the median first play of a process, then the median,
# 90th percentile and largest of the other plays, in ms, and how many plays
# were not heard at all.
#
#   cue_latency.sh BENCH ASSETS [RUNS] [PLAYS] [CUE...]     (default: 10 runs of 5 plays of ampuminen)
#
# BENCH is build/bench/ui/kiemurala_cue_latency_bench; CUE is omena, kuolema or
# ampuminen. LATENCY_KEEP=FOLDER keeps each cue's times there (CUE-first.ms and
# CUE.ms).
set -euo pipefail

BENCH=${1:?the program kiemurala_cue_latency_bench}
ASSETS=${2:?the asset folder}
RUNS=${3:-10}
PLAYS=${4:-5}
shift 4 2> /dev/null || shift $#
CUES=("$@")
[ ${#CUES[@]} -gt 0 ] || CUES=(ampuminen)
SCENARIO=cue-latency

# shellcheck source=../../tests/window/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/window/lib.sh"

require_tools pulseaudio pactl parec awk sort
[ -x "$BENCH" ] || fail "no program at $BENCH"
[ -d "$ASSETS" ] || fail "no asset folder at $ASSETS"
make_work_folder kiemurala-cue-latency

SINK=kiemurala
PULSE_PID=
PAREC_PID=
stop_pulse() {
    stop "$PAREC_PID"
    stop "$PULSE_PID"
}
EXTRA_CLEANUP=stop_pulse

# Everything that talks to the server talks to the private one only.
PULSE_ENV=(env -u DISPLAY HOME="$WORK/pulse-home" XDG_CONFIG_HOME="$WORK/pulse-home/config"
    XDG_RUNTIME_DIR="$WORK/pulse-runtime" PULSE_SERVER="unix:$WORK/pulse.sock")

mkdir -p "$WORK/pulse-home" "$WORK/pulse-runtime"
chmod 700 "$WORK/pulse-runtime"
env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$WORK/pulse-home" \
    XDG_CONFIG_HOME="$WORK/pulse-home/config" XDG_RUNTIME_DIR="$WORK/pulse-runtime" \
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
    --load="module-null-sink sink_name=$SINK" \
    --load="module-native-protocol-unix socket=$WORK/pulse.sock" \
    > "$WORK/pulse.log" 2>&1 &
PULSE_PID=$!
wait_for 10 "${PULSE_ENV[@]}" pactl info > /dev/null 2>&1 || fail "the sound server did not start: $(cat "$WORK/pulse.log")"
"${PULSE_ENV[@]}" pactl set-default-sink "$SINK" || fail "cannot make $SINK the default sink"

# The value at a fraction of a sorted list (nearest rank).
rank() {
    awk -v q="$2" '{ v[NR] = $1 } END { i = int(q * NR + 0.999999); if (i < 1) i = 1; if (i > NR) i = NR; print v[i] }' "$1"
}

printf '%-10s %-6s %-10s %-10s %-10s %-10s %-7s %s\n' cue plays first_ms median_ms p90_ms max_ms missed \
    "load average (before, after)"
for cue in "${CUES[@]}"; do
    load_before=$(cut -d' ' -f1 /proc/loadavg)
    : > "$WORK/$cue.all"
    for ((run = 1; run <= RUNS; run++)); do
        rm -f "$WORK/recording"
        mkfifo "$WORK/recording"
        "${PULSE_ENV[@]}" parec -d "$SINK.monitor" --raw --format=s16le --rate=44100 --channels=2 --latency-msec=5 \
            > "$WORK/recording" 2> "$WORK/parec.log" &
        PAREC_PID=$!
        "${PULSE_ENV[@]}" KIEMURALA_ASSETS="$ASSETS" "$BENCH" "$PLAYS" "$cue" < "$WORK/recording" > "$WORK/run.out" \
            2> "$WORK/run.log" || fail "$cue, run $run: $(cat "$WORK/run.out" "$WORK/run.log" "$WORK/parec.log")"
        stop "$PAREC_PID"
        PAREC_PID=
        cat "$WORK/run.out" >> "$WORK/$cue.all"
    done
    load_after=$(cut -d' ' -f1 /proc/loadavg)
    awk '$1 == "first" { print $2 }' "$WORK/$cue.all" | sort -n > "$WORK/$cue-first.ms"
    grep -E '^[0-9.]+$' "$WORK/$cue.all" | sort -n > "$WORK/$cue.ms" || true
    missed=$(grep -c '^missed$' "$WORK/$cue.all" || true)
    [ -s "$WORK/$cue.ms" ] || fail "$cue: no play after the first was heard ($missed missed)"
    [ -z "${LATENCY_KEEP:-}" ] || cp "$WORK/$cue-first.ms" "$WORK/$cue.ms" "$LATENCY_KEEP/"
    printf '%-10s %-6s %-10s %-10s %-10s %-10s %-7s %s, %s\n' "$cue" "$((RUNS * PLAYS))" \
        "$(rank "$WORK/$cue-first.ms" 0.5)" "$(rank "$WORK/$cue.ms" 0.5)" "$(rank "$WORK/$cue.ms" 0.9)" \
        "$(tail -n 1 "$WORK/$cue.ms")" "$missed" "$load_before" "$load_after"
done
