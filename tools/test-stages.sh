#!/bin/bash
# `make test` and `make check`: the builds and the groups of tests as stages,
# each timed, and a table of the stages at the end, also when one fails.
#
#   test-stages.sh all      every build and every test (make test)
#   test-stages.sh check    the normal build and the tests that need no display
#                           server and no package (make check)
#
# The build folders and the number of jobs come from the environment: BUILD,
# ASAN_BUILD, TSAN_BUILD, FUZZ_BUILD and JOBS (as the Makefile sets them).
# A stage whose build failed is skipped, the others still run, and the exit
# status says whether every stage passed.
#
# How `all` keeps both processors busy: the builds follow one another in the
# foreground, each as soon as the one before it ends, at a low priority; the
# tests of a tree run in the background (a lane) from the moment their build
# ends, at the normal priority, so that a build takes only what the tests
# leave, which is much: they wait on timers and real windows most of the time.
# The stages' commands are functions called through stage(), which shellcheck cannot follow.
# shellcheck disable=SC2317
set -uo pipefail

MODE=${1:?all or check}
BUILD=${BUILD:-build}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
TSAN_BUILD=${TSAN_BUILD:-build-tsan}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
# The headless tests spend much of their time waiting on timers and starting
# processes, so they run two to a processor.
TEST_JOBS=${TEST_JOBS:-$((2 * $(nproc)))}

cd "$(dirname "$0")/.." || exit 2

STARTED=$(date +%s.%N)
STAGE_NAMES=()
STAGE_SECONDS=()
STAGE_RESULTS=()
FAILED=0
declare -A BROKEN=()  # build folders whose configure or build failed

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }

# In a lane, stages are written to its file, one line each, and read back when
# the lane ends; in the foreground they go to the table at once.
LANE_FILE=

record() {
    if [ -n "$LANE_FILE" ]; then
        printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$LANE_FILE"
        return
    fi
    STAGE_NAMES+=("$1")
    STAGE_SECONDS+=("$2")
    STAGE_RESULTS+=("$3")
}

# stage NAME NEEDS COMMAND...: runs COMMAND as the stage NAME unless the build
# folder NEEDS (or "-" for none) is broken; a failing configure or build stage
# breaks NEEDS.
stage() {
    local name=$1 needs=$2
    shift 2
    if [ "$needs" != - ] && [ -n "${BROKEN[$needs]:-}" ]; then
        record "$name" 0 "skipped"
        return
    fi
    echo
    echo "=== $name"
    local start status
    start=$(now)
    "$@"
    status=$?
    if [ "$status" = 0 ]; then
        record "$name" "$(elapsed "$start" "$(now)")" "passed"
    else
        record "$name" "$(elapsed "$start" "$(now)")" "FAILED ($status)"
        FAILED=1
        case $name in configure*|build*) [ "$needs" = - ] || BROKEN[$needs]=1 ;; esac
    fi
}

# lane NAME COMMAND...: runs COMMAND, a function of stage() calls, in the
# background, its output kept until it ends, while the stages after it go on;
# await_lanes waits for every lane and puts its stages in the table.
LANES=()
declare -A LANE_PID=() LANE_LOG=() LANE_STAGES=()
lane() {
    local name=$1
    shift
    LANE_LOG[$name]=$(mktemp "${TMPDIR:-/tmp}/kiemurala-lane.XXXXXX")
    LANE_STAGES[$name]=${LANE_LOG[$name]}.stages
    : > "${LANE_STAGES[$name]}"
    echo
    echo "=== $name: started beside the stages that follow; its output follows when it ends"
    (
        LANE_FILE=${LANE_STAGES[$name]}
        FAILED=0
        "$@"
        exit "$FAILED"
    ) > "${LANE_LOG[$name]}" 2>&1 &
    LANE_PID[$name]=$!
    LANES+=("$name")
}

await_lanes() {
    local name name_ seconds result
    for name in "${LANES[@]}"; do
        wait "${LANE_PID[$name]}" || FAILED=1
        echo
        echo "=== $name (beside the stages before this line)"
        cat "${LANE_LOG[$name]}"
        while IFS=$'\t' read -r name_ seconds result; do
            STAGE_NAMES+=("$name_ (beside)")
            STAGE_SECONDS+=("$seconds")
            STAGE_RESULTS+=("$result")
        done < "${LANE_STAGES[$name]}"
        rm -f "${LANE_LOG[$name]}" "${LANE_STAGES[$name]}"
    done
    LANES=()
}

minutes() { printf "%d:%02d" $(($1 / 60)) $(($1 % 60)); }

print_table() {
    local i
    echo
    echo "Stages of make $([ "$MODE" = all ] && echo test || echo check):"
    printf "  %-60s %7s  %s\n" stage time result
    for i in "${!STAGE_NAMES[@]}"; do
        printf "  %-60s %7s  %s\n" "${STAGE_NAMES[$i]}" "$(minutes "${STAGE_SECONDS[$i]}")" "${STAGE_RESULTS[$i]}"
    done
    printf "  %-60s %7s\n" "total, from start to end" "$(minutes "$(elapsed "$STARTED" "$(now)")")"
}

ctest_in() {
    local folder=$1
    shift
    ctest --test-dir "$folder" --output-on-failure -j"$JOBS" "$@"
}

# The same for the headless tests, more at once.
ctest_headless_in() {
    local folder=$1
    shift
    ctest --test-dir "$folder" --output-on-failure -j"$TEST_JOBS" "$@"
}

# A build that the tests beside it may overtake.
build_low() { nice -n 10 cmake --build "$@"; }

configure_normal() { make --no-print-directory configure BUILD="$BUILD"; }
configure_asan() { make --no-print-directory configure-asan ASAN_BUILD="$ASAN_BUILD"; }
configure_tsan() { make --no-print-directory configure-tsan TSAN_BUILD="$TSAN_BUILD"; }
configure_fuzz() { make --no-print-directory configure-fuzz FUZZ_BUILD="$FUZZ_BUILD"; }

QUICK_LABELS='rules|widgets|records|threads'

headless_tests() { stage "tests: rules, widgets, records, threads" "$BUILD" ctest_headless_in "$BUILD" -L "$QUICK_LABELS"; }

# The normal build's tests: the headless ones first, which keep both
# processors busy, then the package and the tests of the real window, the
# desktop and the package, which wait on the game's timers and leave them
# mostly idle.
normal_tests() {
    headless_tests
    stage "package (from the normal build)" "$BUILD" bash tools/build-package.sh . "$BUILD"
    stage "tests: real window under Xvfb, monkey, desktop, package" "$BUILD" ctest_in "$BUILD" -L 'window|desktop'
}

# A little below the normal priority: the real window's tests, which keep the
# game's pace, may still be running beside them.
asan_tests() { stage "tests: address sanitizer" "$ASAN_BUILD" nice -n 5 ctest --test-dir "$ASAN_BUILD" \
    --output-on-failure -j"$TEST_JOBS" -L "$QUICK_LABELS"; }

stage "Debian packages that were missing" - make --no-print-directory deps
stage "configure: normal" "$BUILD" configure_normal

if [ "$MODE" = check ]; then
    stage "build: normal" "$BUILD" cmake --build "$BUILD" -j"$JOBS"
    headless_tests
    print_table
    exit "$FAILED"
fi

# Every tree is configured first, in a few seconds, so that each build can
# start the moment the one before it ends.
stage "configure: address sanitizer" "$ASAN_BUILD" configure_asan
stage "configure: thread sanitizer" "$TSAN_BUILD" configure_tsan
stage "configure: fuzz targets" "$FUZZ_BUILD" configure_fuzz

stage "build: normal" "$BUILD" cmake --build "$BUILD" -j"$JOBS"
[ -n "${BROKEN[$BUILD]:-}" ] || lane "tests of the normal build" normal_tests

stage "build: address sanitizer" "$ASAN_BUILD" build_low "$ASAN_BUILD" -j"$JOBS" --target headless_tests
[ -n "${BROKEN[$ASAN_BUILD]:-}" ] || lane "tests of the address sanitizer's build" asan_tests

stage "build: thread sanitizer" "$TSAN_BUILD" build_low "$TSAN_BUILD" -j"$JOBS" --target thread_tests
stage "tests: thread sanitizer" "$TSAN_BUILD" ctest_in "$TSAN_BUILD" -L threads

stage "build: fuzz targets" "$FUZZ_BUILD" build_low "$FUZZ_BUILD" -j"$JOBS"
stage "tests: fuzz corpora and smoke" "$FUZZ_BUILD" ctest_in "$FUZZ_BUILD"

await_lanes
# A build that failed skips its tests; its lane never started, so say so.
[ -z "${BROKEN[$BUILD]:-}" ] || record "tests of the normal build" 0 "skipped"
[ -z "${BROKEN[$ASAN_BUILD]:-}" ] || record "tests of the address sanitizer's build" 0 "skipped"

print_table
exit "$FAILED"
