#!/usr/bin/env bash
# Prints the share of the names in the list of start functions (scripts/data/start-functions.txt) that
# the program still defines. The program's link lays out the functions the list names and passes over
# the names it no longer finds (--no-warn-symbol-ordering), so a list that has fallen behind the code
# costs start-up memory without a word: the program's link runs this after every link. Names of compiler
# clones (".isra", ".constprop", ".cold", ...) change with the optimiser's mood and are counted apart.
# Usage: scripts/start-functions-share.sh PROGRAM [LIST] [--at-least PERCENT]
#   --at-least: fail when the share is below PERCENT (the CTest check StartFunctionsShare).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:?usage: start-functions-share.sh PROGRAM [LIST] [--at-least PERCENT]}"
shift
list="$root/scripts/data/start-functions.txt"
if [ $# -gt 0 ] && [ "$1" != "--at-least" ]; then
  list="$1"
  shift
fi
floor=0
if [ $# -eq 2 ] && [ "$1" = "--at-least" ]; then
  floor="$2"
elif [ $# -ne 0 ]; then
  echo "usage: start-functions-share.sh PROGRAM [LIST] [--at-least PERCENT]" >&2
  exit 2
fi
for file in "$program" "$list"; do
  if [ ! -f "$file" ]; then
    echo "start-functions-share: no file $file" >&2
    exit 2
  fi
done
defined="$(mktemp)"
trap 'rm -f "$defined"' EXIT
nm --defined-only "$program" | awk 'NF == 3 { print $3 }' | sort -u >"$defined"
read -r named matched clones unmatchedClones < <(grep -v '^#' "$list" | sort -u | awk -v defined="$defined" '
  BEGIN { while ((getline name < defined) > 0) present[name] = 1 }
  { named++; clone = $0 ~ /\.(isra|constprop|part|cold|clone|lto_priv)(\.|$)/; clones += clone
    if ($0 in present) matched++; else unmatchedClones += clone }
  END { printf "%d %d %d %d\n", named, matched, clones, unmatchedClones }')
share="$(awk -v m="$matched" -v n="$named" 'BEGIN { printf "%.1f", n ? 100 * m / n : 0 }')"
echo "start functions: $matched of $named names in $(basename "$list") are in $(basename "$program") ($share %);" \
  "$((named - matched)) gone, $unmatchedClones of them compiler clones ($clones clones named)"
if awk -v s="$share" -v f="$floor" 'BEGIN { exit !(s < f) }'; then
  echo "start-functions-share: below $floor %: run scripts/order-start-functions.sh to write the list anew" >&2
  exit 1
fi
