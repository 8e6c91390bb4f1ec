# shellcheck shell=bash disable=SC2154
# What the command-line tests share; sourced with the program as $bin.
# They run with no display, in a temporary folder $work that goes away at the end.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The program speaks its own language, Finnish, whatever the machine's desktop
# language is; a test of the language sets its own.
unset LANGUAGE LC_MESSAGES
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the program; leaves the exit code in $code, the output in $work/out and $work/err.
run() {
    "$bin" "$@" >"$work/out" 2>"$work/err"
    code=$?
}

expect_code() {  # CODE WHAT
    [ "$code" -eq "$1" ] || fail "$2: exit code $code, expected $1 ($(cat "$work/err"))"
}

expect_line() {  # FILE LINE WHAT
    grep -qxF -- "$2" "$1" || { fail "$3: no line \"$2\" in"; sed 's/^/    /' "$1"; }
}

expect_start() {  # FILE START WHAT
    grep -q -- "^$2" "$1" || { fail "$3: no line starting \"$2\" in"; sed 's/^/    /' "$1"; }
}

# Command lines that are mistakes, each one argument split at its spaces: each
# must exit with 2, say why on stderr and print nothing on stdout.
expect_usage_errors() {  # ARGS...
    local args
    for args in "$@"; do
        # shellcheck disable=SC2086
        run $args
        expect_code 2 "$args"
        [ -s "$work/err" ] || fail "$args: nothing said"
        [ ! -s "$work/out" ] || fail "$args: something on stdout"
    done
}

# The last line of every test: what failed, and the exit code.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failures"
        exit 1
    fi
    echo "all passed"
}
