#!/usr/bin/env bash
# Checks the include rules between the layers and inside them:
# - core/ includes no Qt header and nothing from app/ or platform/;
# - platform/ includes nothing from app/;
# - in platform/, only simulated code (platform/simulated/ and the files named Simulated*) and the
#   choosers of the facilities (the files holding a ClientChooser specialisation, which name a real and
#   a simulated backend) include platform/simulated/ code: a real backend never does;
# - in app/, nothing outside app/overlay includes an overlay view but the components, which wire the
#   program, and main.cpp;
# - in app/, nothing outside app/simulated includes the simulated system's providers but the components,
#   which choose them in a simulated run.
# Prints every offending line and fails when there is one. The argument is the repository root
# (default: the one holding this script).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
violations=0

# report <rule> <offending lines>
report() {
  local rule="$1" found="$2"
  if [ -n "$found" ]; then
    echo "$rule:"
    echo "$found" | sed 's/^/  /'
    violations=$((violations + $(echo "$found" | wc -l)))
  fi
}

# includes <pattern of the forbidden include targets> <folder or file>...: the lines that include one.
includes() {
  local targets="$1" found status=0
  shift
  found="$(cd "$root" && grep -rnHE "${include}${targets}" "$@")" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "check-layers: could not read $* in $root" >&2
    exit 2
  fi
  echo "$found"
}

for folder in core platform app; do
  if [ ! -d "$root/$folder" ]; then
    echo "check-layers: no folder $root/$folder" >&2
    exit 2
  fi
done

report "core/ must not include Qt, app/ or platform/ headers" "$(includes '(<(Q|qt)|["<](app|platform)/)' core)"
report "platform/ must not include app/ headers" "$(includes '["<]app/' platform)"

# The files of platform/ outside the simulated system that include its code, less the simulated code,
# and the choosers.
real_backends=()
while IFS= read -r file; do
  name="$(basename "$file")"
  case "$name" in Simulated*) continue ;; esac
  if grep -q 'ClientChooser<' "$root/$file"; then
    continue
  fi
  real_backends+=("$file")
done < <(cd "$root" && grep -rlE "${include}[\"<]platform/simulated/" platform --exclude-dir=simulated | sort)
if [ "${#real_backends[@]}" -gt 0 ]; then
  report "a real backend in platform/ must not include platform/simulated/ code (only a chooser may)" \
    "$(includes '["<]platform/simulated/' "${real_backends[@]}")"
fi

# app_includes_only_from <folder> <rule> <allowed>: reports the files of app/ that include code of
# <folder> (below the root) unless their path matches the extended regular expression <allowed>.
app_includes_only_from() {
  local folder="$1" rule="$2" allowed="$3" users=()
  while IFS= read -r file; do
    users+=("$file")
  done < <(cd "$root" && grep -rlE "${include}[\"<]${folder}/" app | grep -vE "$allowed" | sort)
  if [ "${#users[@]}" -gt 0 ]; then
    report "$rule" "$(includes "[\"<]${folder}/" "${users[@]}")"
  fi
}

app_includes_only_from app/overlay \
  "a source must not include an overlay view (app/overlay/) outside the overlay and the components" \
  '^app/(overlay/|components/|main\.cpp$)'
app_includes_only_from app/simulated \
  "a source must not include a simulated provider (app/simulated/) outside them and the components" \
  '^app/(simulated/|components/)'

if [ "$violations" -gt 0 ]; then
  echo "check-layers: $violations include(s) cross a layer boundary"
  exit 1
fi
echo "check-layers: core/, platform/ and app/ keep to their layers"
