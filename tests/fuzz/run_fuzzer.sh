#!/bin/bash
# Replays a fuzz target's seed corpus, then fuzzes it for a while.
#
#   run_fuzzer.sh [--fresh] FUZZER SEEDS CORPUS SECONDS
#
# SEEDS is the committed seed corpus and is only read. CORPUS is where the
# inputs that reach new code are kept (in the build folder, never in the
# repository); --fresh empties it first. An input that fails is saved in the
# folder artifacts/FUZZER beside CORPUS's parent and printed with the command
# that replays it.
set -euo pipefail

fresh=false
if [ "${1:-}" = --fresh ]; then
    fresh=true
    shift
fi
FUZZER=${1:?the fuzz program}
SEEDS=${2:?the seed corpus}
CORPUS=${3:?a corpus folder to grow}
SECONDS_TO_RUN=${4:?how many seconds to fuzz}

name=$(basename "$FUZZER")
artifacts=$(realpath -m "$(dirname "$CORPUS")/../artifacts/$name")
[ -d "$SEEDS" ] || { echo "FAIL [$name]: no seed corpus at $SEEDS" >&2; exit 1; }
if $fresh; then rm -rf "$CORPUS"; fi
mkdir -p "$CORPUS" "$artifacts"

# Every seed once, on its own: a regression shows up here with the seed's name.
mapfile -t seeds < <(find "$SEEDS" -type f | sort)
[ "${#seeds[@]}" -gt 0 ] || { echo "FAIL [$name]: the seed corpus $SEEDS is empty" >&2; exit 1; }
echo "[$name] replaying ${#seeds[@]} seeds"
"$FUZZER" -runs=1 "${seeds[@]}" > "$artifacts/replay.log" 2>&1 || {
    cat "$artifacts/replay.log" >&2
    echo "FAIL [$name]: a seed of $SEEDS fails (above)" >&2
    exit 1
}

echo "[$name] fuzzing for $SECONDS_TO_RUN s into $CORPUS"
status=0
"$FUZZER" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$CORPUS" "$SEEDS" > "$artifacts/fuzz.log" 2>&1 || status=$?
grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^stat::peak_rss_mb' "$artifacts/fuzz.log" |
    sed "s/^/[$name] /" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$artifacts/fuzz.log" >&2
    find "$artifacts" -type f -newer "$artifacts/replay.log" ! -name '*.log' | while read -r input; do
        echo "FAIL [$name]: failing input $input; replay: $FUZZER $input" >&2
    done
    echo "FAIL [$name]: exit code $status; log: $artifacts/fuzz.log" >&2
    exit 1
fi
echo "[$name] $(find "$CORPUS" -type f | wc -l) inputs in the corpus"
