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

# stage NAME NEEDS COMMAND...: runs COMMAND as the stage NAME unless the build
# folder NEEDS (or "-" for none) is broken; a failing build stage breaks NEEDS.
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

record() {
    STAGE_NAMES+=("$1")
    STAGE_SECONDS+=("$2")
    STAGE_RESULTS+=("$3")
}

# beside NAME NEEDS COMMAND...: runs COMMAND as the stage NAME in the background,
# its output kept until it ends, while the stages after it go on; await_beside
# waits for it. The tests that wait on a real window's timers leave the
# processors mostly idle, and a build beside them (at a lower priority) uses that.
BESIDE_PID=
beside() {
    BESIDE_NAME=$1
    local needs=$2
    shift 2
    BESIDE_PID=
    if [ "$needs" != - ] && [ -n "${BROKEN[$needs]:-}" ]; then
        record "$BESIDE_NAME" 0 "skipped"
        return
    fi
    BESIDE_LOG=$(mktemp "${TMPDIR:-/tmp}/kiemurala-stage.XXXXXX")
    echo
    echo "=== $BESIDE_NAME: started; its output follows when it ends"
    (
        start=$(now)
        "$@" > "$BESIDE_LOG" 2>&1
        status=$?
        echo "$status $(elapsed "$start" "$(now)")" > "$BESIDE_LOG.status"
    ) &
    BESIDE_PID=$!
}

await_beside() {
    [ -n "$BESIDE_PID" ] || return 0
    wait "$BESIDE_PID"
    BESIDE_PID=
    local status seconds
    read -r status seconds < "$BESIDE_LOG.status"
    echo
    echo "=== $BESIDE_NAME (beside the stages before this line)"
    cat "$BESIDE_LOG"
    rm -f "$BESIDE_LOG" "$BESIDE_LOG.status"
    if [ "$status" = 0 ]; then
        record "$BESIDE_NAME (beside)" "$seconds" "passed"
    else
        record "$BESIDE_NAME (beside)" "$seconds" "FAILED ($status)"
        FAILED=1
    fi
}

minutes() { printf "%d:%02d" $(($1 / 60)) $(($1 % 60)); }

print_table() {
    local i
    echo
    echo "Stages of make $([ "$MODE" = all ] && echo test || echo check):"
    printf "  %-52s %7s  %s\n" stage time result
    for i in "${!STAGE_NAMES[@]}"; do
        printf "  %-52s %7s  %s\n" "${STAGE_NAMES[$i]}" "$(minutes "${STAGE_SECONDS[$i]}")" "${STAGE_RESULTS[$i]}"
    done
    printf "  %-52s %7s\n" "total, from start to end" "$(minutes "$(elapsed "$STARTED" "$(now)")")"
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

configure_normal() { make --no-print-directory configure BUILD="$BUILD"; }
configure_asan() { make --no-print-directory configure-asan ASAN_BUILD="$ASAN_BUILD"; }
configure_tsan() { make --no-print-directory configure-tsan TSAN_BUILD="$TSAN_BUILD"; }
configure_fuzz() { make --no-print-directory configure-fuzz FUZZ_BUILD="$FUZZ_BUILD"; }

QUICK_LABELS='rules|widgets|records|threads'

stage "Debian packages that were missing" - make --no-print-directory deps
stage "configure: normal" "$BUILD" configure_normal
stage "build: normal" "$BUILD" cmake --build "$BUILD" -j"$JOBS"
stage "tests: rules, widgets, records, threads" "$BUILD" ctest_headless_in "$BUILD" -L "$QUICK_LABELS"

if [ "$MODE" = all ]; then
    stage "package (from the normal build)" "$BUILD" bash tools/build-package.sh . "$BUILD"
    beside "tests: real window under Xvfb, monkey, desktop, package" "$BUILD" ctest_in "$BUILD" -L 'window|desktop'

    stage "configure: address sanitizer" "$ASAN_BUILD" configure_asan
    stage "build: address sanitizer" "$ASAN_BUILD" \
        nice -n 10 cmake --build "$ASAN_BUILD" -j"$JOBS" --target headless_tests
    await_beside
    # The sanitizer's tests wait on timers much of the time: the thread
    # sanitizer's and the fuzz targets' builds and tests run beside them.
    beside "tests: address sanitizer" "$ASAN_BUILD" ctest_headless_in "$ASAN_BUILD" -L "$QUICK_LABELS"

    stage "configure: thread sanitizer" "$TSAN_BUILD" configure_tsan
    stage "build: thread sanitizer" "$TSAN_BUILD" cmake --build "$TSAN_BUILD" -j"$JOBS" --target thread_tests
    stage "tests: thread sanitizer" "$TSAN_BUILD" ctest_in "$TSAN_BUILD" -L threads

    stage "configure: fuzz targets" "$FUZZ_BUILD" configure_fuzz
    stage "build: fuzz targets" "$FUZZ_BUILD" cmake --build "$FUZZ_BUILD" -j"$JOBS"
    stage "tests: fuzz corpora and smoke" "$FUZZ_BUILD" ctest_in "$FUZZ_BUILD"
    await_beside
fi

print_table
exit "$FAILED"
