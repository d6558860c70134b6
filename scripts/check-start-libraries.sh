#!/usr/bin/env bash
# Checks that a program does not load, when it starts, the libraries it opens only while it runs: usage
# check-start-libraries.sh <program> <library>..., where each library is a file-name prefix such as
# "libpulse". The libraries the dynamic loader maps for the program (its own and theirs, as ldd lists
# them) are matched against the prefixes; each match is printed and fails the check.
set -euo pipefail
if [ "$#" -lt 2 ]; then
  echo "usage: $0 <program> <library prefix>..." >&2
  exit 2
fi
program="$1"
shift
if ! loaded="$(ldd "$program")"; then
  echo "check-start-libraries: ldd could not read $program" >&2
  exit 2
fi
found=0
for prefix in "$@"; do
  # The first field of each line is the library's name (a soname, or a path for the loader itself).
  while IFS= read -r line; do
    echo "$program loads $line at start"
    found=1
  done < <(echo "$loaded" | awk -v prefix="$prefix" '{ n = $1; sub(".*/", "", n); if (index(n, prefix) == 1) print $1 }')
done
exit "$found"
