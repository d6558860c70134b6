#!/usr/bin/env bash
# Writes scripts/data/start-functions.txt: the program's functions that its start runs, in the order of their
# addresses in the build measured (the program's own code is its module, nimbrel-program.so, which the
# launcher opens). The module's link (with lld) lays them out first and side by side, so
# that a start touches a few pages of the program's code instead of most of them (the kernel maps the
# 64 KB around each page touched). Runs the program under callgrind twice, each in a scratch home with
# every source on and no bus or sound server, as startup_bench starts it: on a private X server, then
# headless (the built-in demo); each run is read SECONDS_RUN seconds after its start (40 unless set), and
# every function of the program that either run executed is kept: those both ran first, then those of the
# run on X11, then those of the headless one. It needs valgrind, which the tests do not: when it is
# missing the script says so and stops, unless it is asked to install it (--install-valgrind, through
# scripts/install-deps.sh). The module's link prints the share of the list's names it still finds
# (scripts/start-functions-share.sh): run this again when that share falls.
# Usage: scripts/order-start-functions.sh [--install-valgrind] [build folder]   (default build/, with
# nimbrel built)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
install=0
if [ "${1:-}" = "--install-valgrind" ]; then
  install=1
  shift
fi
program="${1:-$root/build}/app/nimbrel"
module="$(dirname "$program")/nimbrel-program.so"
list="$root/scripts/data/start-functions.txt"
window="${SECONDS_RUN:-40}"
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
if [ ! -x "$program" ] || [ ! -f "$module" ]; then
  echo "order-start-functions: no program at $program and its module beside it" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null || ! command -v callgrind_control >/dev/null; then
  if [ "$install" -eq 0 ]; then
    echo "order-start-functions: valgrind is not installed; install the package \"valgrind\"," \
      "or run scripts/order-start-functions.sh --install-valgrind to install it through scripts/install-deps.sh" >&2
    exit 2
  fi
  "$root/scripts/install-deps.sh" valgrind
fi

Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$scratch/display" 2>/dev/null &
pids+=("$!")
until [ -s "$scratch/display" ]; do sleep 0.1; done
display=":$(head -n1 "$scratch/display")"

# Runs the program under callgrind with the environment given, and dumps what it ran once the window is over.
profile() {
  local name=$1
  shift
  local home="$scratch/$name"
  mkdir -p "$home/data" "$home/config/Nimbrel" "$home/state" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  cat >"$home/config/Nimbrel/settings.json" <<'JSON'
{"onboarding": {"welcomeShown": true, "hotkeyPromptSeen": true},
 "sources": {"volumeEnabled": true, "powerEnabled": true, "connectivityEnabled": true, "timerEnabled": true,
             "appleMusicEnabled": true, "spotifyEnabled": true, "calendarEnabled": true,
             "bluetoothAudioEnabled": true, "thingsEnabled": true, "focusEnabled": true,
             "clipboardHistoryEnabled": true}}
JSON
  env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_STATE_HOME="$home/state" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-session-bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$home/no-system-bus" \
    PULSE_SERVER="unix:$home/no-sound-server" "$@" \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$scratch/$name.out" "$program" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep "$window"
  callgrind_control -d "$pid" >/dev/null 2>&1
  # The dump is written once the program next runs; it ends up in "<file>.1".
  for _ in $(seq 600); do
    [ -s "$scratch/$name.out.1" ] && break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ ! -s "$scratch/$name.out.1" ]; then
    echo "order-start-functions: callgrind wrote nothing for the $name run" >&2
    exit 1
  fi
}
profile x11 QT_QPA_PLATFORM=xcb DISPLAY="$display"
profile headless QT_QPA_PLATFORM=offscreen

nm --defined-only "$module" >"$scratch/symbols"
python3 - "$(basename "$module")" "$scratch/symbols" "$scratch/x11.out.1" "$scratch/headless.out.1" \
  >"$list" <<'PYTHON'
import re
import sys

program, symbols, profiles = sys.argv[1], sys.argv[2], sys.argv[3:]
ran = []
for profile in profiles:
    ran.append(set())
    objects, functions, current = {}, {}, None
    with open(profile) as lines:
        for line in lines:
            match = re.match(r"^(ob|fn|cob|cfn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not match:
                continue
            kind, index, name = match.groups()
            names = objects if kind in ("ob", "cob") else functions
            if name:
                names[index] = name
            if kind == "ob":
                current = objects[index]
            elif kind == "fn" and current and current.endswith("/" + program):
                ran[-1].add(functions[index])
address = {}
with open(symbols) as lines:
    for line in lines:
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            address[fields[2]] = int(fields[0], 16)

# What every run ran comes first, then what only the first ran, and so on, each part in address order:
# the first run's functions lie side by side.
def place(name):
    runs = [index for index, names in enumerate(ran) if name in names]
    return (0 if len(runs) == len(ran) else runs[0] + 1, address[name])


print("# The program's functions that its start runs, first in its code: written by scripts/order-start-functions.sh.")
for name in sorted((name for name in set().union(*ran) if name in address), key=place):
    print(name)
PYTHON
echo "order-start-functions: $(grep -vc '^#' "$list") functions in scripts/data/start-functions.txt"
