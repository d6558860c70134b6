#pragma once

#include <string>

#include "core/events/BluetoothBatteryLevels.h"

namespace nimbrel {

// A Bluetooth audio device connecting, disconnecting or running low.
struct BluetoothAudioContent {
    enum class ConnectionState {
        connected,
        disconnected,
        // A low-battery warning for a connected device.
        lowBattery,
    };

    std::string deviceName{};
    ConnectionState connectionState = ConnectionState::connected;
    // The system symbol name that depicts the device.
    std::string symbolName{};
    BluetoothBatteryLevels battery{};

    bool operator==(const BluetoothAudioContent& other) const;
};

}  // namespace nimbrel
