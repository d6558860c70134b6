#!/usr/bin/env bash
# Checks that every CTest name of a build is the same on every run: a parameterised test whose parameter
# has no printer shows GoogleTest's dump of the parameter's bytes ("GetParam() = 32-byte object <88-B1 ...>"),
# addresses included, so its name changes from build to build. Prints each such name and fails when there
# is one. The argument is the build folder (default: build/ of the repository holding this script).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
listing="$(ctest --test-dir "$build" -N)"
dumped="$(grep -F 'object <' <<<"$listing" || true)"
if [ -n "$dumped" ]; then
  echo "$dumped"
  echo "check-test-names: $(wc -l <<<"$dumped") test name(s) carry a parameter's bytes: give the parameter a printer (tests/support/CaseName.h)"
  exit 1
fi
echo "check-test-names: $(grep -c 'Test *#' <<<"$listing") test names, none with a parameter's bytes"
