#!/usr/bin/env bash
# Installs what is missing, builds and runs Nimbrel. Arguments are passed to the program. With no
# display the program runs headless on Qt's offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${NIMBREL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build" --parallel "$(nproc)" --target nimbrel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/app/nimbrel" "$@"
