#!/usr/bin/env bash
# Installs what is missing, builds and runs Nimbrel. Arguments are passed to the program. With no
# display the program runs headless on Qt's offscreen platform. The program is told that the run script
# started it: a person's run, whose first run shows the welcome as an installed program's does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${NIMBREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)" --target nimbrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
export NIMBREL_RUN_SCRIPT=1
exec "$build/app/nimbrel" "$@"
