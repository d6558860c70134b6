#!/usr/bin/env bash
# Checks the include rules between the layers: core/ includes no Qt header and nothing from app/ or
# platform/; platform/ includes nothing from app/. Prints every offending line and fails when there is
# one. The argument is the repository root (default: the one holding this script).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
violations=0

# check <folder> <what it must not include> <pattern of the forbidden include targets>
check() {
  local folder="$1" rule="$2" targets="$3" found status=0
  if [ ! -d "$root/$folder" ]; then
    echo "check-layers: no folder $root/$folder" >&2
    exit 2
  fi
  found="$(cd "$root" && grep -rnE "${include}${targets}" "$folder")" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "check-layers: could not read $root/$folder" >&2
    exit 2
  fi
  if [ -n "$found" ]; then
    echo "$folder/ must not include $rule:"
    echo "$found" | sed 's/^/  /'
    violations=$((violations + $(echo "$found" | wc -l)))
  fi
}

check core "Qt, app/ or platform/ headers" '(<(Q|qt)|["<](app|platform)/)'
check platform "app/ headers" '["<]app/'

if [ "$violations" -gt 0 ]; then
  echo "check-layers: $violations include(s) cross a layer boundary"
  exit 1
fi
echo "check-layers: core/ and platform/ keep to their layers"
