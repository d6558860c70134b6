#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

// One audio output device of the sound server.
struct AudioRouteSnapshot {
    // Transport types of Bluetooth outputs.
    static constexpr std::uint32_t bluetoothClassic = 0x626C7565;    // 'blue'
    static constexpr std::uint32_t bluetoothLowEnergy = 0x626C6561;  // 'blea'

    // The sound server's number of the output, valid while it exists.
    std::uint32_t deviceID = 0;
    // The output's persistent name: its identity for comparison, sorting and the delta.
    std::string deviceUID{};
    // Its description for people; "Bluetooth audio" when the server gives none.
    std::string deviceName{};
    // How the output is attached; 0 when unknown.
    std::uint32_t transportType = 0;
    // The Bluetooth device address the output names, as the sound server writes it, when it names one.
    std::optional<std::string> bluetoothAddress{};

    bool isBluetooth() const { return transportType == bluetoothClassic || transportType == bluetoothLowEnergy; }

    bool operator==(const AudioRouteSnapshot&) const = default;
};

}  // namespace nimbrel
