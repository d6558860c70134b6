#!/usr/bin/env bash
# Measures what an idle Nimbrel costs: the voluntary context switches (wake-ups) of the process and of
# each of its threads over a window (60 s unless SECONDS_IDLE says otherwise), read from /proc, in two
# runs:
#   desktop    on a private X server, every source switched on, on real backends: private system and
#              session buses with test-side UPower, power profiles, login manager, network manager and
#              notification server (the build's idle_services), the installed calendar store started by
#              the session bus over scratch folders (its own calendars and task list), and a pulseaudio
#              on a null sink;
#   simulated  headless on the simulated system, on a scenario of one step (the demo stopped).
# Usage: scripts/measure-idle.sh [build folder]   (the build must have nimbrel and idle_services)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
window="${SECONDS_IDLE:-60}"
settle=10
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# "name switches" for the process and each thread.
switches() {
  local pid=$1
  echo "process $(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status")"
  for task in /proc/"$pid"/task/*; do
    echo "$(tr ' ' '_' < "$task/comm")#${task##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
  done
}

# Samples the program after it settles and prints wake-ups per second over the window.
measure() {
  local label=$1 pid=$2
  sleep "$settle"
  switches "$pid" | sort > "$scratch/before"
  sleep "$window"
  switches "$pid" | sort > "$scratch/after"
  echo "== $label: voluntary context switches over ${window} s (per second)"
  join "$scratch/before" "$scratch/after" |
    awk -v w="$window" '{d = $3 - $2; printf "  %-28s %6d  %6.2f/s\n", $1, d, d / w}'
}

# Folders of the run's own, so that nothing of the person's is read or written.
environment_for() {
  local name=$1
  mkdir -p "$scratch/$name/data" "$scratch/$name/config/Nimbrel" "$scratch/$name/runtime"
  chmod 700 "$scratch/$name/runtime"
  echo "XDG_DATA_HOME=$scratch/$name/data XDG_CONFIG_HOME=$scratch/$name/config XDG_STATE_HOME=$scratch/$name/state XDG_CACHE_HOME=$scratch/$name/cache XDG_RUNTIME_DIR=$scratch/$name/runtime"
}

# Starts a message bus in the background (not in a subshell, so that its process is ours to end). The
# services it starts (the calendar store on the session bus) inherit its folders: scratch ones, so that
# the person's calendars are never read or written.
start_bus() {
  mkdir -p "$scratch/$1.home"
  HOME="$scratch/$1.home" XDG_DATA_HOME="$scratch/$1.home/data" XDG_CONFIG_HOME="$scratch/$1.home/config" \
    XDG_CACHE_HOME="$scratch/$1.home/cache" GSETTINGS_BACKEND=memory \
    dbus-daemon --session --nofork --print-address=1 > "$scratch/$1.address" 2>/dev/null &
  pids+=($!)
  until [ -s "$scratch/$1.address" ]; do sleep 0.1; done
}

# --- desktop run on real backends
start_bus system
start_bus session
system_bus="$(head -n1 "$scratch/system.address")"
session_bus="$(head -n1 "$scratch/session.address")"
"$build/tests/app/idle_services" "$system_bus" "$session_bus" > "$scratch/services.out" &
pids+=($!)
until grep -q ready "$scratch/services.out"; do sleep 0.1; done

mkdir -p "$scratch/pulse"
HOME="$scratch/pulse" XDG_RUNTIME_DIR="$scratch/pulse" pulseaudio -n --daemonize=no --system=no \
  --exit-idle-time=-1 --use-pid-file=no --disallow-module-loading=no --log-level=error \
  -L "module-null-sink sink_name=idle sink_properties=device.description=Idle" \
  -L "module-native-protocol-unix socket=$scratch/pulse/socket auth-anonymous=1" &
pids+=($!)
until [ -S "$scratch/pulse/socket" ]; do sleep 0.1; done

Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp > "$scratch/display" 2>/dev/null &
pids+=($!)
until [ -s "$scratch/display" ]; do sleep 0.1; done
display=":$(head -n1 "$scratch/display")"

desktop_env="$(environment_for desktop)"
cat > "$scratch/desktop/config/Nimbrel/settings.json" <<'JSON'
{"sources": {"volumeEnabled": true, "powerEnabled": true, "connectivityEnabled": true, "timerEnabled": true,
             "appleMusicEnabled": true, "spotifyEnabled": true, "calendarEnabled": true,
             "bluetoothAudioEnabled": true, "thingsEnabled": true, "focusEnabled": true}}
JSON
env $desktop_env DISPLAY="$display" QT_QPA_PLATFORM=xcb DBUS_SYSTEM_BUS_ADDRESS="$system_bus" \
  DBUS_SESSION_BUS_ADDRESS="$session_bus" PULSE_SERVER="unix:$scratch/pulse/socket" \
  "$build/app/nimbrel" > "$scratch/desktop.out" 2> "$scratch/desktop.err" &
desktop=$!
pids+=($desktop)
measure "desktop, real backends" "$desktop"
# The calendar store's services that the run brought up on the session bus.
echo "  calendar store on the session bus:" $(dbus-send --bus="$session_bus" --print-reply --dest=org.freedesktop.DBus \
  / org.freedesktop.DBus.ListNames | grep -o 'org\.gnome\.evolution\.dataserver\.[A-Za-z0-9]*' | sort -u)
kill "$desktop"

# --- headless on the simulated system, the demo stopped
simulated_env="$(environment_for simulated)"
echo '[{"at": 0, "set": {"reduceMotion": false}}]' > "$scratch/one-step.json"
env $simulated_env QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
  "$build/app/nimbrel" --scenario "$scratch/one-step.json" > "$scratch/simulated.out" 2>&1 &
simulated=$!
pids+=($simulated)
measure "headless, simulated system" "$simulated"
kill "$simulated"
