#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// One device the simulated computer knows over Bluetooth; by default a headset of the Audio/Video class.
struct SimulatedBluetoothDevice {
    std::string address;
    // Absent until the device has given its name.
    std::optional<std::string> name{};
    std::uint32_t majorClass = 4;
    std::uint32_t minorClass = 1;
    bool connected = false;
    // Its one battery level in percent, when it reports one.
    std::optional<int> battery{};

    bool operator==(const SimulatedBluetoothDevice&) const = default;
};

// The simulated Bluetooth: a powered host controller, access granted, no devices, unless changed.
struct SimulatedBluetoothState {
    bool hostAvailable = true;
    bool accessGranted = true;
    std::vector<SimulatedBluetoothDevice> devices{};

    bool operator==(const SimulatedBluetoothState&) const = default;
};

}  // namespace nimbrel
