#!/bin/bash
# The command line speaks English on an English desktop and Finnish everywhere
# else: --help, a mistake, and the field check's answers.
#
#   language_command_test.sh GAME FIELDS
bin=${1:?the game program}
fields=${2:?the folder of sample fields}
# shellcheck source=tests/command/lib.sh
source "$(dirname "$0")/lib.sh"

# Runs the program with the desktop's language variables of a case alone.
run_in() {  # LANGUAGE_VALUE LC_ALL_VALUE LANG_VALUE ARGUMENTS...
    local language=$1 all=$2 lang=$3
    shift 3
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG \
        ${language:+LANGUAGE=$language} ${all:+LC_ALL=$all} ${lang:+LANG=$lang} "$bin" "$@" >"$work/out" 2>"$work/err"
    code=$?
}

field=$(find "$fields" -name '*.kmu' | sort | head -n 1)

# case | LANGUAGE | LC_ALL | LANG | a line of --help | the usage error's lines
while IFS='|' read -r name language all lang help_line usage_error usage_help; do
    run_in "$language" "$all" "$lang" --help
    expect_code 0 "$name: --help"
    grep -qF -- "$help_line" "$work/out" || { fail "$name: --help lacks \"$help_line\""; sed 's/^/    /' "$work/out"; }
    run_in "$language" "$all" "$lang" --check
    expect_code 2 "$name: --check without files"
    expect_line "$work/err" "$usage_error" "$name: --check without files"
    expect_line "$work/err" "$usage_help" "$name: --check without files"
done <<'CASES'
English LANG|||en_US.UTF-8|Shows this help and quits.|kiemurala: --check needs at least one field file|Help: kiemurala --help
English LANGUAGE first|en_GB:fi|C.UTF-8|C.UTF-8|Shows this help and quits.|kiemurala: --check needs at least one field file|Help: kiemurala --help
C.UTF-8||C.UTF-8||Näyttää nämä ohjeet ja lopettaa.|kiemurala: --check tarvitsee ainakin yhden kenttätiedoston|Ohjeet: kiemurala --help
POSIX|||POSIX|Näyttää nämä ohjeet ja lopettaa.|kiemurala: --check tarvitsee ainakin yhden kenttätiedoston|Ohjeet: kiemurala --help
Finnish|||fi_FI.UTF-8|Näyttää nämä ohjeet ja lopettaa.|kiemurala: --check tarvitsee ainakin yhden kenttätiedoston|Ohjeet: kiemurala --help
English LC_ALL over a Finnish LANG||en_US.UTF-8|fi_FI.UTF-8|Shows this help and quits.|kiemurala: --check needs at least one field file|Help: kiemurala --help
CASES

# Under C.UTF-8 the whole help is as it was, byte for byte: the same as under
# no language variable at all.
run_in "" "" "" --help
cp "$work/out" "$work/help-unset"
run_in "" "C.UTF-8" "" --help
cmp -s "$work/out" "$work/help-unset" || fail "--help under C.UTF-8 differs from --help with no language set"
grep -qF 'Kiemurala: matopeli, jossa on oma kenttäeditori.' "$work/out" || fail "--help under C.UTF-8 is not Finnish"
run_in "" "" "en_US.UTF-8" --help
grep -qF 'Kiemurala: a worm game with its own field editor.' "$work/out" || fail "--help under en_US.UTF-8 is not English"
if grep -q '[äöÄÖ]' "$work/out"; then fail "--help under en_US.UTF-8 has Finnish letters: $(grep '[äöÄÖ]' "$work/out")"; fi

# The field check's verdict in each language.
run_in "" "" "en_US.UTF-8" --check "$field"
expect_start "$work/out" "$field: The field can be won: the worm can grow to the length " "English --check"
run_in "" "C.UTF-8" "" --check "$field"
expect_start "$work/out" "$field: Kentän voi voittaa: mato voi kasvaa pituuteen " "Finnish --check"

finish
