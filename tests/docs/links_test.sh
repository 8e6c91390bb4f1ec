#!/usr/bin/env bash
# Every relative link and image in README.md and in docs/**/*.md must lead to a
# file or folder that exists, and a link with a #anchor into a Markdown page to
# one of that page's headings (or an <a id/name> in it), named as GitHub names
# them: lowercase, spaces to hyphens, punctuation dropped, non-ASCII letters kept,
# a repeated heading getting -1, -2, ...  Links in code blocks and code spans are
# not links and are skipped, as are links with a scheme (https:, mailto:).
#   links_test.sh SOURCE_ROOT
# Prints each broken link and exits 1 when there is one; prints a summary line.
set -euo pipefail
export LC_ALL=C.UTF-8

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: links_test.sh SOURCE_ROOT" >&2
    exit 2
fi
root=$(cd "$1" && pwd)

# The text of a Markdown file with its fenced code blocks blanked out, line for line.
without_fences() {
    awk '
        /^[ ]{0,3}(```|~~~)/ {
            mark = substr($0, index($0, substr($1, 1, 3)), 3)
            if (fence == "") { fence = mark; print ""; next }
            if (mark == fence) { fence = ""; print ""; next }
        }
        { print (fence == "" ? $0 : "") }
    ' "$1"
}

# The targets of the file's links and images, one a line: inline ones
# [text](target "title"), reference definitions [name]: target, and the href and
# src of HTML tags. Code spans are dropped first; a link may span lines.
link_targets() {
    local text
    # shellcheck disable=SC2016  # the backticks are Markdown's, not the shell's
    text=$(without_fences "$1" | tr '\n' ' ' | sed -E 's/``[^`]*``//g; s/`[^`]*`//g')
    {
        grep -oE '\]\(<[^>]*>|\]\([^) ]*' <<<"$text" | sed -E 's/^\]\(<?//; s/>$//' || true
        without_fences "$1" | sed -nE 's/^ {0,3}\[[^]]+\]:[[:space:]]*<?([^ >]+)>?.*$/\1/p' || true
        grep -oE '(href|src)="[^"]*"' <<<"$text" | sed -E 's/^[a-z]+="//; s/"$//' || true
    }
}

# Every anchor a Markdown file offers, one a line: each ATX heading's text (its
# closing #s and the targets of its links dropped) named as GitHub names it, and
# the id or name of each <a> tag.
anchors_of() {
    without_fences "$1" |
        sed -nE 's/^ {0,3}#{1,6}[[:space:]]+//p' |
        sed -E 's/[[:space:]]+#+[[:space:]]*$//; s/[[:space:]]+$//
                s/!?\[([^]]*)\]\([^)]*\)/\1/g
                s/.*/\L&/; s/[^[:alnum:]_ -]//g; s/ /-/g' |
        awk '{ if (seen[$0]++) print $0 "-" (seen[$0] - 1); else print }'
    without_fences "$1" | grep -oE '<a[[:space:]][^>]*(id|name)="[^"]+"' |
        sed -E 's/.*(id|name)="([^"]+)"$/\2/' || true
}

# %XX escapes decoded, as a browser would before looking for the anchor.
percent_decode() {
    printf '%b' "${1//%/\\x}"
}

files=()
[ -f "$root/README.md" ] && files+=("$root/README.md")
if [ -d "$root/docs" ]; then
    while IFS= read -r -d '' file; do files+=("$file"); done \
        < <(find "$root/docs" -name '*.md' -type f -print0 | sort -z)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "docs.links: no README.md and no docs/*.md under $root" >&2
    exit 1
fi

checked=0
broken=0
declare -A anchor_cache=()
for file in "${files[@]}"; do
    shown=${file#"$root"/}
    dir=$(dirname "$file")
    while IFS= read -r target; do
        [ -n "$target" ] || continue
        # Links with a scheme leave the repository; they are not checked here.
        if [[ $target =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]]; then continue; fi
        checked=$((checked + 1))
        path=${target%%#*}
        anchor=""
        [[ $target == *"#"* ]] && anchor=${target#*#}
        path=${path%%\?*}
        [[ $path == *%* ]] && path=$(percent_decode "$path")
        if [ -z "$path" ]; then
            resolved=$file
        elif [[ $path == /* ]]; then
            resolved=$root$path
        else
            resolved=$dir/$path
        fi
        if [ ! -e "$resolved" ]; then
            echo "$shown: broken link $target: no such file"
            broken=$((broken + 1))
            continue
        fi
        if [ -n "$anchor" ] && [[ $resolved == *.md ]] && [ -f "$resolved" ]; then
            key=$resolved
            if [ -z "${anchor_cache[$key]+x}" ]; then
                anchor_cache[$key]=$'\n'$(anchors_of "$resolved")$'\n'
            fi
            wanted=$anchor
            [[ $wanted == *%* ]] && wanted=$(percent_decode "$wanted")
            wanted=${wanted,,}
            if [[ ${anchor_cache[$key]} != *$'\n'"$wanted"$'\n'* ]]; then
                echo "$shown: broken link $target: no heading with the anchor #$wanted"
                broken=$((broken + 1))
            fi
        fi
    done < <(link_targets "$file")
done

echo "docs.links: checked $checked links in ${#files[@]} files, $broken broken"
[ "$broken" -eq 0 ]
