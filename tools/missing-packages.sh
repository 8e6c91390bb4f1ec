#!/usr/bin/env bash
# Prints the Debian packages of the given list that are not installed.
set -euo pipefail
list=${1:-debian-packages.txt}
grep -vE '^\s*(#|$)' "$list" | while read -r pkg; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || printf '%s\n' "$pkg"
done
