#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The Bluetooth audio source: announces Bluetooth headsets and speakers connecting, disconnecting and
// running low, and keeps the hub's Bluetooth list current. Provided as BluetoothAudioSource (whose
// readiness state and authorization the settings pages read); registered with the source coordinator
// without the live-status privilege, so it runs while Bluetooth audio notifications are wanted. It takes
// its glance's settings and the automatic-cue gate of its kind, and its low-battery cue plays through the
// alert-cue player handed over while wiring. Its Bluetooth comes from the client chooser (BlueZ or the
// simulated system's), its wakes from the program's wake signal.
ComponentFactory bluetoothAudioSourceComponent();

}  // namespace nimbrel
