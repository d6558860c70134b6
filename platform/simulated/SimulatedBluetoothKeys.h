#pragma once

#include <nlohmann/json.hpp>

#include "platform/simulated/SimulatedBluetoothState.h"

namespace nimbrel::SimulatedBluetoothKeys {

// Applies the "bluetoothDevices" key: an array of objects with "address" (a string), and optionally
// "name" (a string or null), "majorClass" and "minorClass" (integers), "connected" (a truth value) and
// "battery" (an integer from 0 to 100 or null). Replaces the device list. Throws SimulatedScenarioError for
// anything else.
void applyDevices(const nlohmann::json& value, SimulatedBluetoothState& bluetooth);

}  // namespace nimbrel::SimulatedBluetoothKeys
