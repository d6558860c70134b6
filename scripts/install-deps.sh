#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Nimbrel need, when any is missing,
# and the packages named as arguments (a developer's script names the tools it needs beyond those).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libicu-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libpulse-dev pulseaudio pulseaudio-utils
  libglib2.0-dev
  # GLib's translations: the calendar store's tests read its messages in German too.
  libglib2.0-data
  fonts-roboto-unhinted fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  libxcb1-dev libxcb-shape0-dev libxcb-xtest0-dev
  xvfb xauth openbox xcompmgr picom x11-apps
  libxcb1-dev libxcb-xinput-dev libxcb-xtest0-dev libxcb-xfixes0-dev
  dbus openssl python3-dbusmock
  libecal2.0-dev libedataserver1.2-dev evolution-data-server
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
