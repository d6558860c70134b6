#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Arguments are passed to CMake when
# it configures the build folder (NIMBREL_BUILD_DIR, default build/), e.g. -DCMAKE_BUILD_TYPE=Release.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${NIMBREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja "$@"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
